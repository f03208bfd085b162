// save: how long a save takes as the user sees it, in an 80 x 25 pseudo-terminal on a
// large file, for velmar and (when installed) nano and vim: from the key that confirms
// the save (Enter on the proposed name, or on vim's ":w") to the last byte of the
// editor's answer. Each editor saves five times; the mean is shown.
//   bench_save [path/to/velmar] [lines (default 4999)]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/ptyrun.h"

namespace {

struct Editor {
    std::string name;
    std::vector<std::string> argv;
    std::string ask;     // the keys that bring up the save question
};

struct Result {
    std::string name;
    bool ran;
    double saveMs;
};

const int saves = 5;

Result measure(const Editor &editor)
{
    Result r{editor.name, false, 0};
    PtyProgram program{};
    if (!ptyStart(program, editor.argv))
        return r;
    BenchClock::time_point last;
    r.ran = ptyDrain(program, 300, last) > 0;
    double total = 0;
    for (int i = 0; i < saves; i++) {
        ptySend(program, editor.ask);
        ptyDrain(program, 200, last);
        BenchClock::time_point confirmed = BenchClock::now();
        last = confirmed;
        ptySend(program, "\r");
        ptyDrain(program, 400, last);
        total += std::chrono::duration<double, std::milli>(last - confirmed).count();
    }
    r.saveMs = total / saves;
    ptyStop(program);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    std::string velmar = argc > 1 ? argv[1] : "out/velmar";
    int lines = argc > 2 ? atoi(argv[2]) : 4999;
    std::string dir = makeBenchDirectory("save");
    if (dir.empty())
        return 1;
    std::string file = writeWordFile(dir, lines);
    // Ctrl+F1 asks for the name in velmar, Ctrl+O in nano; vim's command line.
    std::vector<Editor> editors = {{"velmar", velmarCommand(velmar, file), "\x1b[1;5P"}};
    if (programInstalled("nano"))
        editors.push_back({"nano", nanoCommand(file), "\x0f"});
    if (programInstalled("vim"))
        editors.push_back({"vim", vimCommand(file), ":w"});
    std::vector<Result> results;
    for (const Editor &e : editors)
        results.push_back(measure(e));

    printf("save: %d lines of 78 characters, from the confirming key to the last byte of the answer\n", lines);
    for (const Result &r : results)
        printf("%-7s %10.1f ms\n", r.name.c_str(), r.saveMs);
    for (const Result &r : results) {
        if (r.name == "nano" && r.ran && r.saveMs > 0)
            printGoal("save time / nano", results[0].saveMs / r.saveMs, "<=", 2.0, "x");
    }
    removeBenchDirectory(dir);
    return 0;
}
