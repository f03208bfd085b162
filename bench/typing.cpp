// typing: the bytes a key sends while typing in insert mode in the middle of a line with
// text right of it, on a large file in a pseudo-terminal of 80 x 25 (or the size given),
// for velmar and (when installed) nano, vim and ne: Delete five times, five characters
// typed, Backspace five times, each key's answer read in full. A character typed and
// taken back first puts every editor past its first change (nano and ne show a mark
// for it), so that each key is measured for itself.
//   bench_typing [path/to/velmar] [lines (default 4999)] [rows columns (default 25 80)]
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/ptyrun.h"

namespace {

struct Result {
    std::string name;
    bool ran;
    double deleteBytes;    // per Delete
    double typedBytes;     // per character typed
    double backspaceBytes; // per Backspace
};

const int measured = 5;

// The cursor goes to column 41 of line 6 (of 78 characters), insert mode on.
Result measure(const std::string &name, const std::vector<std::string> &argv, const std::string &insertKey,
               int rows, int columns)
{
    Result r{name, false, 0, 0, 0};
    PtyProgram program{};
    if (!ptyStart(program, argv, rows, columns))
        return r;
    BenchClock::time_point last;
    r.ran = ptyDrain(program, 300, last) > 0;
    const std::string down = "\x1b[B", right = "\x1b[C", del = "\x1b[3~", backspace = "\x7f";
    ptyPress(program, down, 5);
    ptyPress(program, right, 40);
    ptyPress(program, insertKey, insertKey.empty() ? 0 : 1);
    ptyPress(program, "x", 1);
    ptyPress(program, backspace, 1);
    r.deleteBytes = static_cast<double>(ptyPress(program, del, measured)) / measured;
    long typed = 0;
    for (char c : std::string("words"))
        typed += ptyPress(program, std::string(1, c), 1);
    r.typedBytes = static_cast<double>(typed) / measured;
    r.backspaceBytes = static_cast<double>(ptyPress(program, backspace, measured)) / measured;
    ptyStop(program);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    BenchArguments a = benchArguments(argc, argv);
    int lines = a.lines, rows = a.rows, columns = a.columns;
    std::string dir = makeBenchDirectory("typing");
    if (dir.empty())
        return 1;
    std::string file = writeWordFile(dir, lines);
    // Insert mode: Ins in velmar (it starts overwriting), i in vim; nano and ne insert.
    std::vector<Result> results;
    results.push_back(measure("velmar", velmarCommand(a.velmar, file), "\x1b[2~", rows, columns));
    if (programInstalled("nano"))
        results.push_back(measure("nano", nanoCommand(file), "", rows, columns));
    if (programInstalled("vim"))
        results.push_back(measure("vim", vimCommand(file), "i", rows, columns));
    if (programInstalled("ne"))
        results.push_back(measure("ne", neCommand(file), "", rows, columns));

    printf("typing: in insert mode in the middle of a line of 78 characters, %d lines, %d x %d pseudo-terminal\n",
           lines, columns, rows);
    printf("%-7s %14s %14s %14s\n", "editor", "bytes/Delete", "bytes/char", "bytes/Backsp");
    for (const Result &r : results) {
        if (!r.ran) {
            printf("%-7s (did not start)\n", r.name.c_str());
            continue;
        }
        printf("%-7s %14.1f %14.1f %14.1f\n", r.name.c_str(), r.deleteBytes, r.typedBytes, r.backspaceBytes);
    }
    const Result &v = results[0];
    for (size_t i = 1; i < results.size(); i++)
        if (results[i].ran)
            printf("velmar / %-5s  Delete %.2f x   typed character %.2f x   Backspace %.2f x\n",
                   results[i].name.c_str(), benchRatio(v.deleteBytes, results[i].deleteBytes),
                   benchRatio(v.typedBytes, results[i].typedBytes),
                   benchRatio(v.backspaceBytes, results[i].backspaceBytes));
    std::string size = benchSizeSuffix(a);
    printGoalAgainstBestPeer(("typed character" + size).c_str(), v.typedBytes,
                             peerFigures(results, &Result::typedBytes), 1.0);
    printGoalAgainstBestPeer(("Delete" + size).c_str(), v.deleteBytes, peerFigures(results, &Result::deleteBytes),
                             1.0);
    removeBenchDirectory(dir);
    return 0;
}
