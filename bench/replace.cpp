// replace: how long Find & Replace takes over a whole file, in an 80 x 25
// pseudo-terminal, for velmar and (when installed) vim's ":%s/old/new/g". Every line
// holds the search string twice, so every line changes. The time runs from the key
// that starts the replacing (Enter on the replacement string, or on vim's ":%s" line)
// to the moment the count appears (velmar's "Replaced" box, vim's "N substitutions on
// N lines"): velmar's box then stays a second on purpose, and that second is not
// counted. The file has 4999 lines unless told (the limit is bench_longfile's); vim
// gets the same file. Each editor is started afresh for each of five runs; the mean is shown.
//   bench_replace [path/to/velmar] [lines (default 4999)]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/ptyrun.h"

namespace {

const char searchText[] = "mark";
const char replacementText[] = "MARKER";

struct Editor {
    std::string name;
    std::vector<std::string> argv;
    std::vector<std::string> steps;  // the keys before the timed one, each drained in turn
    std::string ready;               // what the screen shows once the steps are done
    std::string start;               // the key that starts the replacing
    std::string done;                // what the editor shows when it has replaced
    std::string swapFile;            // left behind by a killed run, removed after each
};

struct Result {
    std::string name;
    int runs;       // the runs in which the count appeared
    double meanMs;
    double bestMs;
};

const int runs = 5;

// One run: a fresh editor, the steps, then the timed key. Returns the milliseconds,
// or a negative number when the editor did not get as far as the count or the count
// is not `count`.
double measureOnce(const Editor &editor, const std::string &count)
{
    PtyProgram program{};
    if (!ptyStart(program, editor.argv))
        return -1;
    BenchClock::time_point last;
    std::string screen;
    ptyDrain(program, 300, last, &screen);
    for (const std::string &keys : editor.steps) {
        ptySend(program, keys);
        ptyDrain(program, 200, last, &screen);
    }
    double ms = -1;
    if (screen.find(editor.ready) != std::string::npos) {
        BenchClock::time_point started = BenchClock::now();
        ptySend(program, editor.start);
        BenchClock::time_point shown;
        std::string answer;
        if (ptyWaitFor(program, editor.done, 10000, shown, answer)) {
            ms = std::chrono::duration<double, std::milli>(shown - started).count();
            ptyDrain(program, 300, last, &answer, 2000);
            if (answer.find(count) == std::string::npos)
                ms = -1;
        }
    }
    ptyStop(program);
    if (!editor.swapFile.empty())
        unlink(editor.swapFile.c_str());
    return ms;
}

Result measure(const Editor &editor, const std::string &count)
{
    Result r{editor.name, 0, 0, 0};
    double total = 0;
    for (int i = 0; i < runs; i++) {
        double ms = measureOnce(editor, count);
        if (ms < 0)
            continue;
        if (r.runs == 0 || ms < r.bestMs)
            r.bestMs = ms;
        r.runs++;
        total += ms;
    }
    if (r.runs > 0)
        r.meanMs = total / r.runs;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    std::string velmar = argc > 1 ? argv[1] : "out/velmar";
    int lines = argc > 2 ? atoi(argv[2]) : 4999;
    std::string dir = makeBenchDirectory("replace");
    if (dir.empty())
        return 1;
    std::string file = writeMarkFile(dir + "/replace.txt", lines, "\r\n");
    // velmar: F1, Enter on the (empty) first line of the search history, the search
    // string, Enter; Enter on the empty first line of the replacement history, the
    // replacement; the timed Enter. Verify mode is off, so nothing is asked.
    std::vector<Editor> editors = {{"velmar",
                                    velmarCommand(velmar, file),
                                    {"\x1bOP", "\r", searchText, "\r", "\r", replacementText},
                                    "Replace with",
                                    "\r",
                                    "Replaced",
                                    ""}};
    if (programInstalled("vim"))
        editors.push_back({"vim",
                           vimCommand(file),
                           {std::string(":%s/") + searchText + "/" + replacementText + "/g"},
                           "/g",
                           "\r",
                           "substitutions on",
                           dir + "/.replace.txt.swp"});
    // Each line holds the search string twice: a run counts only when the editor
    // says that many were replaced.
    std::string count = std::to_string(2 * lines);
    std::vector<Result> results;
    for (const Editor &e : editors)
        results.push_back(measure(e, count));

    printf("replace: %d lines of 78 characters, \"%s\" twice in each, replaced by \"%s\";\n", lines, searchText,
           replacementText);
    printf("from the key that starts the replacing to the count (velmar's 1 s count box not counted)\n");
    printf("%-7s %10s %10s %6s\n", "", "mean", "best", "runs");
    for (const Result &r : results) {
        if (r.runs == 0)
            printf("%-7s %10s %10s %3d/%d\n", r.name.c_str(), "-", "-", r.runs, runs);
        else
            printf("%-7s %7.1f ms %7.1f ms %3d/%d\n", r.name.c_str(), r.meanMs, r.bestMs, r.runs, runs);
    }
    for (const Result &r : results) {
        if (r.name == "vim" && r.runs > 0 && r.meanMs > 0 && results[0].runs > 0)
            printGoal("replace time / vim", results[0].meanMs / r.meanMs, "<=", 1.0, "x");
    }
    if (results[0].runs == 0) {
        printf("velmar did not show the count\n");
        printGoalNotMeasured("replace time / vim", "<=", 1.0, "x");
    }
    removeBenchDirectory(dir);
    return 0;
}
