// scroll: the bytes a one-line scroll sends, in a pseudo-terminal of 80 x 25 (or the
// size given) on a large file, for velmar and (when installed) nano, vim and ne: Down
// with the cursor on the window's last row, and Up with it on the first row. Each
// editor first moves well past its window's edge, so that every measured key scrolls
// the text by one line.
//   bench_scroll [path/to/velmar] [lines (default 4999)] [rows columns (default 25 80)]
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/ptyrun.h"

namespace {

struct Result {
    std::string name;
    bool ran;
    double downBytes; // per Down at the bottom
    double upBytes;   // per Up at the top
};

const int measured = 20;

Result measure(const std::string &name, const std::vector<std::string> &argv, int rows, int columns)
{
    Result r{name, false, 0, 0};
    PtyProgram program{};
    if (!ptyStart(program, argv, rows, columns))
        return r;
    BenchClock::time_point last;
    r.ran = ptyDrain(program, 300, last) > 0;
    const char *down = "\x1b[B", *up = "\x1b[A";
    ptyPress(program, down, rows + 35);             // to the bottom row and past it
    r.downBytes = static_cast<double>(ptyPress(program, down, measured)) / measured;
    ptyPress(program, up, rows + 5);                // to the top row and past it
    r.upBytes = static_cast<double>(ptyPress(program, up, measured)) / measured;
    ptyStop(program);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    BenchArguments a = benchArguments(argc, argv);
    int lines = a.lines, rows = a.rows, columns = a.columns;
    std::string dir = makeBenchDirectory("scroll");
    if (dir.empty())
        return 1;
    std::string file = writeWordFile(dir, lines);
    std::vector<Result> results;
    results.push_back(measure("velmar", velmarCommand(a.velmar, file), rows, columns));
    if (programInstalled("nano"))
        results.push_back(measure("nano", nanoCommand(file), rows, columns));
    if (programInstalled("vim"))
        results.push_back(measure("vim", vimCommand(file), rows, columns));
    if (programInstalled("ne"))
        results.push_back(measure("ne", neCommand(file), rows, columns));

    printf("scroll: one-line scrolls on %d lines of 78 characters, %d x %d pseudo-terminal\n", lines, columns,
           rows);
    printf("%-7s %18s %18s\n", "editor", "Down at bottom", "Up at top");
    for (const Result &r : results)
        printf("%-7s %18.1f %18.1f\n", r.name.c_str(), r.downBytes, r.upBytes);
    const Result &v = results[0];
    for (const Result &r : results) {
        if (&r == &v || !r.ran)
            continue;
        printf("velmar / %-5s  Down at bottom %.2f x   Up at top %.2f x\n", r.name.c_str(),
               benchRatio(v.downBytes, r.downBytes), benchRatio(v.upBytes, r.upBytes));
    }
    std::string size = benchSizeSuffix(a);
    printGoalAgainstBestPeer(("Down at bottom" + size).c_str(), v.downBytes, peerFigures(results, &Result::downBytes),
                             1.1);
    printGoalAgainstBestPeer(("Up at top" + size).c_str(), v.upBytes, peerFigures(results, &Result::upBytes), 1.1);
    removeBenchDirectory(dir);
    return 0;
}
