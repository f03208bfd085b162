// open: opening a large file in a pseudo-terminal of 80 x 25 (or the size given).
// Measures, for velmar and (when installed) nano and vim on the same file in the same
// run: the time to the first complete screen (the end of the first burst of output),
// the bytes sent for it, the bytes sent per PgDn, and the peak memory. For velmar it
// also works out the least a PgDn could send (the changed cells and the cheapest moves
// to them, from a model of its screen) and sets the bytes per PgDn against that. What
// typing sends is bench_typing's.
//   bench_open [path/to/velmar] [lines (default 4999)] [rows columns (default 25 80)]
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/ptyrun.h"
#include "tests/support/termmodel.h"

namespace {

struct Result {
    std::string name;
    bool ran;
    double firstScreenMs;
    long firstScreenBytes;
    double bytesPerPage;
    double leastPerPage; // velmar only: the least a PgDn could send
    long peakKilobytes;
};

const int pages = 50;

// PgDn fifty times; with a model, the least each one could have sent is summed too.
void pageDown(PtyProgram &program, Result &r, TerminalModel *model)
{
    BenchClock::time_point last;
    long pageBytes = 0, least = 0;
    for (int i = 0; i < pages; i++) {
        std::string out;
        ptySend(program, "\x1b[6~");
        pageBytes += ptyDrain(program, 40, last, &out);
        if (model != nullptr) {
            TerminalModel before = *model;
            termModelApply(*model, out);
            least += leastFlushBytes(before, *model);
        }
    }
    r.bytesPerPage = static_cast<double>(pageBytes) / pages;
    r.leastPerPage = static_cast<double>(least) / pages;
}

Result measure(const std::string &name, const std::vector<std::string> &argv, int rows, int columns)
{
    Result r{name, false, 0, 0, 0, 0, 0};
    PtyProgram program{};
    BenchClock::time_point started = BenchClock::now();
    if (!ptyStart(program, argv, rows, columns))
        return r;
    BenchClock::time_point last = started;
    std::string first;
    r.firstScreenBytes = ptyDrain(program, 300, last, &first);
    r.firstScreenMs = std::chrono::duration<double, std::milli>(last - started).count();
    r.ran = r.firstScreenBytes > 0;

    static TerminalModel model;
    termModelReset(model, rows, columns);
    termModelApply(model, first);
    pageDown(program, r, name == "velmar" ? &model : nullptr);
    r.peakKilobytes = ptyPeakKilobytes(program);
    ptyStop(program);
    return r;
}

void printRatios(const Result &velmar, const Result &other)
{
    if (!other.ran)
        return;
    printf("velmar / %-5s  first screen %.2f x   bytes/page %.2f x   memory %.2f x\n", other.name.c_str(),
           benchRatio(velmar.firstScreenMs, other.firstScreenMs), benchRatio(velmar.bytesPerPage, other.bytesPerPage),
           benchRatio(static_cast<double>(velmar.peakKilobytes), static_cast<double>(other.peakKilobytes)));
}

} // namespace

int main(int argc, char **argv)
{
    // 4999 lines unless told: the files at the line limit are bench_longfile's.
    BenchArguments a = benchArguments(argc, argv);
    std::string dir = makeBenchDirectory("open");
    if (dir.empty())
        return 1;
    std::string file = writeWordFile(dir, a.lines);
    // The first burst ends when the program has been quiet for 300 ms; that quiet
    // time is not part of the first-screen time.
    std::vector<Result> results;
    results.push_back(measure("velmar", velmarCommand(a.velmar, file), a.rows, a.columns));
    results.push_back(programInstalled("nano") ? measure("nano", nanoCommand(file), a.rows, a.columns)
                                               : Result{"nano", false, 0, 0, 0, 0, 0});
    results.push_back(programInstalled("vim") ? measure("vim", vimCommand(file), a.rows, a.columns)
                                              : Result{"vim", false, 0, 0, 0, 0, 0});

    printf("open: %d lines of 78 characters, %d x %d pseudo-terminal\n", a.lines, a.columns, a.rows);
    printf("%-7s %14s %14s %12s %12s\n", "editor", "first ms", "first bytes", "bytes/PgDn", "peak KiB");
    for (const Result &r : results) {
        if (!r.ran) {
            printf("%-7s (not installed)\n", r.name.c_str());
            continue;
        }
        printf("%-7s %14.1f %14ld %12.1f %12ld\n", r.name.c_str(), r.firstScreenMs, r.firstScreenBytes,
               r.bytesPerPage, r.peakKilobytes);
    }
    const Result &v = results[0], &nano = results[1];
    printRatios(v, nano);
    printRatios(v, results[2]);
    printf("velmar: least bytes a PgDn could send (changed cells and the cheapest moves) %.1f\n", v.leastPerPage);
    std::string size = benchSizeSuffix(a);
    printGoal(("PgDn bytes / least PgDn bytes" + size).c_str(), benchRatio(v.bytesPerPage, v.leastPerPage), "<=",
              1.05, "x");
    if (nano.ran) {
        printGoal(("first screen time / nano" + size).c_str(), benchRatio(v.firstScreenMs, nano.firstScreenMs), "<=",
                  0.8, "x");
        printGoal(("peak memory / nano" + size).c_str(),
                  benchRatio(static_cast<double>(v.peakKilobytes), static_cast<double>(nano.peakKilobytes)), "<=",
                  1.0, "x");
    }
    removeBenchDirectory(dir);
    return 0;
}
