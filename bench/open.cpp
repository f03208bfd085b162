// open: opening a large file in an 80 x 25 pseudo-terminal. Measures, for velmar and
// (when installed) nano and vim on the same file in the same run: the time to the
// first complete screen (the end of the first burst of output), the bytes sent for
// it, the bytes sent per PgDn and per character typed in insert mode, and the peak
// memory. For velmar it also works out the least a PgDn could send (the changed
// cells and the cheapest moves to them, from a model of its screen) and sets the
// bytes per PgDn against that.
//   bench_open [path/to/velmar] [lines (default 4999)]
#include <cstdio>
#include <cstdlib>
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
    double bytesPerCharacter;
    double leastPerCharacter; // velmar only: the least a typed character could send
    long peakKilobytes;
};

const int pages = 50;
// Characters typed at the start of a 78-character line: two keep it within the right
// margin of 80, so the figure is the cost of a typed character and not of word wrap,
// which nano and vim do not do.
const int characters = 2;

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

Result measure(const std::string &name, const std::vector<std::string> &argv, const std::string &insertKey)
{
    Result r{name, false, 0, 0, 0, 0, 0, 0, 0};
    PtyProgram program{};
    BenchClock::time_point started = BenchClock::now();
    if (!ptyStart(program, argv))
        return r;
    BenchClock::time_point last = started;
    std::string first;
    r.firstScreenBytes = ptyDrain(program, 300, last, &first);
    r.firstScreenMs = std::chrono::duration<double, std::milli>(last - started).count();
    r.ran = r.firstScreenBytes > 0;

    static TerminalModel model;
    termModelReset(model);
    termModelApply(model, first);
    pageDown(program, r, name == "velmar" ? &model : nullptr);

    std::string out;
    ptySend(program, insertKey);
    ptyDrain(program, 40, last, &out);
    termModelApply(model, out);
    long typedBytes = 0, least = 0;
    for (int i = 0; i < characters; i++) {
        out.clear();
        ptySend(program, "x");
        typedBytes += ptyDrain(program, 40, last, &out);
        if (name == "velmar") {
            TerminalModel before = model;
            termModelApply(model, out);
            least += leastFlushBytes(before, model);
        }
    }
    r.bytesPerCharacter = static_cast<double>(typedBytes) / characters;
    r.leastPerCharacter = static_cast<double>(least) / characters;
    r.peakKilobytes = ptyPeakKilobytes(program);
    ptyStop(program);
    return r;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

void printRatios(const Result &velmar, const Result &other)
{
    if (!other.ran)
        return;
    printf("velmar / %-5s  first screen %.2f x   bytes/page %.2f x   bytes/char %.2f x   memory %.2f x\n",
           other.name.c_str(), ratio(velmar.firstScreenMs, other.firstScreenMs),
           ratio(velmar.bytesPerPage, other.bytesPerPage), ratio(velmar.bytesPerCharacter, other.bytesPerCharacter),
           ratio(static_cast<double>(velmar.peakKilobytes), static_cast<double>(other.peakKilobytes)));
}

} // namespace

int main(int argc, char **argv)
{
    std::string velmar = argc > 1 ? argv[1] : "out/velmar";
    // The largest file the editor opens: a table of 5000 lines keeps one entry free,
    // so a file of exactly 5000 lines is "File too Long".
    int lines = argc > 2 ? atoi(argv[2]) : 4999;
    std::string dir = makeBenchDirectory("open");
    if (dir.empty())
        return 1;
    std::string file = writeWordFile(dir, lines);
    // The first burst ends when the program has been quiet for 300 ms; that quiet
    // time is not part of the first-screen time. Typing goes in insert mode: Ins in
    // velmar (it starts overwriting), i in vim; nano always inserts.
    std::vector<Result> results;
    results.push_back(measure("velmar", velmarCommand(velmar, file), "\x1b[2~"));
    results.push_back(programInstalled("nano") ? measure("nano", nanoCommand(file), "")
                                               : Result{"nano", false, 0, 0, 0, 0, 0, 0, 0});
    results.push_back(programInstalled("vim") ? measure("vim", vimCommand(file), "i")
                                              : Result{"vim", false, 0, 0, 0, 0, 0, 0, 0});

    printf("open: %d lines of 78 characters, 80 x 25 pseudo-terminal\n", lines);
    printf("%-7s %14s %14s %12s %12s %12s\n", "editor", "first ms", "first bytes", "bytes/PgDn", "bytes/char",
           "peak KiB");
    for (const Result &r : results) {
        if (!r.ran) {
            printf("%-7s (not installed)\n", r.name.c_str());
            continue;
        }
        printf("%-7s %14.1f %14ld %12.1f %12.1f %12ld\n", r.name.c_str(), r.firstScreenMs, r.firstScreenBytes,
               r.bytesPerPage, r.bytesPerCharacter, r.peakKilobytes);
    }
    const Result &v = results[0], &nano = results[1];
    printRatios(v, nano);
    printRatios(v, results[2]);
    printf("velmar: least bytes a PgDn could send (changed cells and the cheapest moves) %.1f\n", v.leastPerPage);
    printGoal("PgDn bytes / least PgDn bytes", ratio(v.bytesPerPage, v.leastPerPage), "<=", 1.05, "x");
    printf("velmar: least bytes a typed character could send (changed cells and the cheapest moves) %.1f\n",
           v.leastPerCharacter);
    // A typed character changes few cells, so the moves and the colour around them
    // weigh more than in a page: the limit is that of the comparison with nano.
    printGoal("typed character bytes / least bytes", ratio(v.bytesPerCharacter, v.leastPerCharacter), "<=", 1.2, "x");
    if (nano.ran) {
        printGoal("first screen time / nano", ratio(v.firstScreenMs, nano.firstScreenMs), "<=", 0.8, "x");
        printGoal("typed character bytes / nano", ratio(v.bytesPerCharacter, nano.bytesPerCharacter), "<=", 1.2,
                  "x");
        printGoal("peak memory / nano", ratio(static_cast<double>(v.peakKilobytes),
                                              static_cast<double>(nano.peakKilobytes)), "<=", 1.0, "x");
    }
    removeBenchDirectory(dir);
    return 0;
}
