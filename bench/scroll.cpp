// scroll: the bytes a one-line scroll sends, in an 80 x 25 pseudo-terminal on a large
// file, for velmar and (when installed) nano and vim: Down with the cursor on the
// window's last row, and Up with it on the first row. Each editor first moves well
// past its window's edge, so that every measured key scrolls the text by one line.
//   bench_scroll [path/to/velmar] [lines (default 4999)]
#include <cstdio>
#include <cstdlib>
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

// Presses the key `count` times, each answer read in full; returns the bytes sent.
long press(PtyProgram &program, const char *key, int count)
{
    BenchClock::time_point last;
    long bytes = 0;
    for (int i = 0; i < count; i++) {
        ptySend(program, key);
        bytes += ptyDrain(program, 40, last);
    }
    return bytes;
}

Result measure(const std::string &name, const std::vector<std::string> &argv)
{
    Result r{name, false, 0, 0};
    PtyProgram program{};
    if (!ptyStart(program, argv))
        return r;
    BenchClock::time_point last;
    r.ran = ptyDrain(program, 300, last) > 0;
    const char *down = "\x1b[B", *up = "\x1b[A";
    press(program, down, 60);                       // to the bottom row and past it
    r.downBytes = static_cast<double>(press(program, down, measured)) / measured;
    press(program, up, 30);                         // to the top row and past it
    r.upBytes = static_cast<double>(press(program, up, measured)) / measured;
    ptyStop(program);
    return r;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string velmar = argc > 1 ? argv[1] : "out/velmar";
    int lines = argc > 2 ? atoi(argv[2]) : 4999;
    std::string dir = makeBenchDirectory("scroll");
    if (dir.empty())
        return 1;
    std::string file = writeWordFile(dir, lines);
    std::vector<Result> results;
    results.push_back(measure("velmar", velmarCommand(velmar, file)));
    if (programInstalled("nano"))
        results.push_back(measure("nano", nanoCommand(file)));
    if (programInstalled("vim"))
        results.push_back(measure("vim", vimCommand(file)));

    printf("scroll: one-line scrolls on %d lines of 78 characters, 80 x 25 pseudo-terminal\n", lines);
    printf("%-7s %18s %18s\n", "editor", "Down at bottom", "Up at top");
    for (const Result &r : results)
        printf("%-7s %18.1f %18.1f\n", r.name.c_str(), r.downBytes, r.upBytes);
    const Result &v = results[0];
    for (const Result &r : results) {
        if (&r == &v || !r.ran)
            continue;
        printf("velmar / %-5s  Down at bottom %.2f x   Up at top %.2f x\n", r.name.c_str(),
               ratio(v.downBytes, r.downBytes), ratio(v.upBytes, r.upBytes));
        if (r.name == "nano") {
            printGoal("Down at bottom bytes / nano", ratio(v.downBytes, r.downBytes), "<=", 1.3, "x");
            printGoal("Up at top bytes / nano", ratio(v.upBytes, r.upBytes), "<=", 1.3, "x");
        }
    }
    removeBenchDirectory(dir);
    return 0;
}
