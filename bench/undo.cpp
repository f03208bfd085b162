// undo: what Undo costs, with the whole command loop on the virtual console (the
// terminal's part is the other benchmarks'; here the work on the text is the point).
// Undo of a Find & Replace of 10000 occurrences (a file of 5000 lines, the search
// string twice on each) and of a sort of a block of every line, each against the
// command itself; and the memory the history holds after 100000 characters typed
// (lines of 64 characters, each line one step), against the text itself: the heap in
// use with the history, less the heap in use once it is emptied. Five runs of each;
// the best is shown.
//   bench_undo [lines of the sorted block (default 50000)]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <vector>

#include "bench/support/ptyrun.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
#include "editor/core/video.h"
#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/core/runstate.h"
#include "platform/keycodes.h"
#include "platform/keydecode.h"
#include "platform/virtual.h"

namespace {

const int runs = 5;

// The editor as a run starts it, on these lines.
void startEditing(const std::vector<std::string> &lines)
{
    virtReset();
    if (win->file->lineTable == nullptr)
        allocateLineTable(*win->file);
    releaseAllLines();
    resetWindows();
    startSession();
    setupScreen();
    insertMode = false;
    win->file->fileName = "bench.txt";
    for (const std::string &text : lines) {
        int i = win->file->lineCount++;
        if (!text.empty() && allocateLine(static_cast<int>(text.size()) + 1, i))
            strcpy(win->file->lineTable[i].text, text.c_str());
    }
    reserveLines(win->file->lineCount); // empty last lines have their entries too
    win->file->modified = false;
}

void pushText(const std::string &text)
{
    for (char c : text)
        virtPushKey(keyForTypedByte(static_cast<unsigned char>(c), 0x7F));
}

void pushScan(int scan, int times = 1)
{
    for (int i = 0; i < times; i++)
        virtPushKey(KeyEvent{static_cast<unsigned char>(scan), 0});
}

// Runs the command loop over the keys pushed (Ctrl+F3 ends it); milliseconds.
double runKeys()
{
    pushScan(scanCtrlF3);
    editorExit = false;
    auto started = std::chrono::steady_clock::now();
    runEditor(true, false);
    auto ended = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(ended - started).count();
}

void pushUndo()
{
    virtPushKey(KeyEvent{scanZ, charCtrlZ});
}

std::vector<std::string> replaceLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; i++) {
        std::string text = std::to_string(i) + " mark alpha bravo charlie mark delta echo";
        lines.push_back(text);
    }
    return lines;
}

std::vector<std::string> sortLines(int count)
{
    std::vector<std::string> lines;
    unsigned seed = 12345;
    for (int i = 0; i < count; i++) {
        seed = seed * 1103515245u + 12345u;
        lines.push_back("line " + std::to_string((seed >> 8) % 1000000) + " of the block to sort");
    }
    return lines;
}

struct Pair {
    double command = 1e9;
    double undo = 1e9;
    bool same = true; // every command changed the lines and every undo gave them back
};

void keepBest(Pair &best, double command, double undo)
{
    best.command = std::min(best.command, command);
    best.undo = std::min(best.undo, undo);
}

Pair measureReplace(int count)
{
    Pair best;
    std::vector<std::string> lines = replaceLines(count);
    for (int r = 0; r < runs; r++) {
        startEditing(lines);
        pushScan(scanF1);
        pushText("\rmark\r\rMARKER\r");
        double command = runKeys();
        bool changed = strstr(win->file->lineTable[0].text, "MARKER") != nullptr;
        pushUndo();
        double undo = runKeys();
        best.same = best.same && changed && win->file->lineCount == count &&
                    strcmp(win->file->lineTable[0].text, lines[0].c_str()) == 0;
        keepBest(best, command, undo);
    }
    return best;
}

Pair measureSort(int count)
{
    Pair best;
    std::vector<std::string> lines = sortLines(count);
    for (int r = 0; r < runs; r++) {
        startEditing(lines);
        // The block from the first line to the last: F8, Ctrl+PgDn (the last lines
        // from the window's first row), Down to the last row, F8.
        pushScan(scanF8);
        pushScan(scanCtrlPgDn);
        pushScan(scanDown, 20);
        pushScan(scanF8);
        runKeys();
        pushScan(scanShiftF1);
        double command = runKeys();
        bool changed = strcmp(win->file->lineTable[0].text, lines[0].c_str()) != 0 && win->blockStop >= count - 1;
        pushUndo();
        double undo = runKeys();
        best.same = best.same && changed && win->file->lineCount == count &&
                    strcmp(win->file->lineTable[0].text, lines[0].c_str()) == 0 &&
                    strcmp(win->file->lineTable[count - 1].text, lines[static_cast<size_t>(count - 1)].c_str()) == 0;
        keepBest(best, command, undo);
    }
    return best;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Types the characters in lines of 64 (Enter after each); the bytes of the history
// on the heap and the characters typed.
void measureTyping(int characters, double &historyBytes, double &textBytes)
{
    startEditing({});
    int typed = 0;
    std::string line;
    while (typed < characters) {
        int n = std::min(64, characters - typed);
        line.assign(static_cast<size_t>(n), 'a' + typed / 64 % 26);
        pushText(line);
        pushText("\r");
        typed += n;
        if (virtualConsole.keys.size() > 4000)
            runKeys();
    }
    runKeys();
    size_t with = heapInUse();
    size_t steps = undoStepsHeld();
    clearUndoHistory();
    malloc_trim(0);
    size_t without = heapInUse();
    historyBytes = static_cast<double>(with - without);
    textBytes = typed;
    printf("typing: %d characters in %zu steps; the history holds %.0f bytes on the heap\n", typed, steps,
           historyBytes);
}

} // namespace

int main(int argc, char **argv)
{
    int lines = argc > 1 ? atoi(argv[1]) : 50000;
    if (lines < 2 || lines > maxLines)
        lines = maxLines - 1;
    const int replaceLineCount = 5000; // 10000 occurrences
    Pair replace = measureReplace(replaceLineCount);
    printf("replace: %d lines, \"mark\" twice in each: Find & Replace %.1f ms, its Undo %.1f ms (best of %d)%s\n",
           replaceLineCount, replace.command, replace.undo, runs, replace.same ? "" : " -- the Undo did NOT give the text back");
    Pair sort = measureSort(lines);
    printf("sort: a block of %d lines: Sort %.1f ms, its Undo %.1f ms (best of %d)%s\n", lines, sort.command, sort.undo,
           runs, sort.same ? "" : " -- the Undo did NOT give the text back");
    double history = 0, text = 0;
    measureTyping(100000, history, text);
    if (replace.same)
        printGoal("undo of replace / replace", replace.undo / replace.command, "<=", 1.0, "x");
    else
        printGoalNotMeasured("undo of replace / replace", "<=", 1.0, "x");
    if (sort.same)
        printGoal("undo of sort / sort", sort.undo / sort.command, "<=", 1.0, "x");
    else
        printGoalNotMeasured("undo of sort / sort", "<=", 1.0, "x");
    printGoal("history after typing / text typed", history / text, "<=", 2.0, "x");
    return 0;
}
