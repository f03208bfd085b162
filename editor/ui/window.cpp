// window: the second window: the two saved window states, Open, Split, Jump and
// Close, the layout of two windows in normal and build-error mode, the "Win 1" and
// "Win 2" label, and the window not shown kept in step with a shared table.
#include "editor/ui/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/builderr/blderrs.h"
#include "editor/core/filetype.h"
#include "editor/core/fileio.h"
#include "editor/core/msgfunc.h"
#include "editor/core/recover.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/editing/disped.h"
#include "editor/editing/shiftgrp.h"
#include "platform/diskfile.h"

WindowState window1State;
WindowState window2State;
bool windowsOpen = false;
int activeWindow = 0;
bool windowsShareFile = false;

namespace {

// Rows of one window: its first text row, its ruler, the text rows between them,
// and the positions of its scroll-bar marker.
struct WindowGeometry {
    int firstTextRow;
    int bottomRow;
    int windowRows;
    int scrollBarRange;
};

// Indexed by buildErrorMode: normal, then with the build error box.
const WindowGeometry upperWindow[2] = {{3, 14, 11, 7}, {3, 11, 8, 6}};
const WindowGeometry lowerWindow[2] = {{16, 24, 8, 7}, {17, 24, 7, 6}};
const WindowGeometry fullWindow[2] = {{3, 24, 21, 19}, {3, 20, 17, 15}};

const int labelRow = 1, labelColumn = 76; // where "Win 1" or "Win 2" stands

const WindowGeometry &geometry(const WindowGeometry (&table)[2])
{
    return table[buildErrorMode ? 1 : 0];
}

void applyGeometry(WindowState &state, const WindowGeometry &rows)
{
    state.firstTextRow = rows.firstTextRow;
    state.bottomRow = rows.bottomRow;
    state.windowRows = rows.windowRows;
    state.scrollBarRange = rows.scrollBarRange;
}

WindowState &stateOf(int window)
{
    return window == 2 ? window2State : window1State;
}

WindowState &hiddenState()
{
    return activeWindow == 0 ? window2State : window1State;
}

void clearBlock(WindowState &state)
{
    state.blockDefined = 0;
    state.blockStart = -1;
    state.blockStop = -1;
}

void writeLabel(const char *text, unsigned char attribute)
{
    rightColumn = 80;
    writeText(text, attribute, labelRow, labelColumn);
    rightColumn = 79;
}

// Block marks that no longer name a line of the file are dropped or cut back to
// its last line, so that no block command reaches past the file.
void keepBlockInFile(WindowState &state)
{
    if (state.blockDefined == 0)
        return;
    if (state.blockStart >= state.lineCount)
        clearBlock(state);
    else if (state.blockStop >= state.lineCount)
        state.blockStop = state.lineCount - 1;
}

// The window that becomes active after the other was active on the same table:
// the count and the modified mark are the table's, as the other window left them.
void shareCount(const WindowState &from)
{
    if (!windowsShareFile)
        return;
    win.lineCount = from.lineCount;
    win.modified = from.modified;
    keepBlockInFile(win);
}

// A position after lines went: those after the gap move up, those in it go to its start.
int afterDeletion(int position, int at, int count)
{
    if (position >= at + count)
        return position - count;
    return position >= at ? at : position;
}

void followDeletion(WindowState &state, int at, int count)
{
    state.topLine = afterDeletion(state.topLine, at, count);
    state.currentLine = afterDeletion(state.currentLine, at, count);
    if (state.blockStart < 0)
        return;
    bool startGone = state.blockStart >= at && state.blockStart < at + count;
    bool stopGone = state.blockStop >= at && state.blockStop < at + count;
    if (startGone && stopGone) {
        clearBlock(state);
        return;
    }
    state.blockStart = afterDeletion(state.blockStart, at, count);
    state.blockStop = stopGone ? at - 1 : afterDeletion(state.blockStop, at, count);
}

void followInsertion(WindowState &state, int at, int count)
{
    for (int *position : {&state.topLine, &state.currentLine, &state.blockStart, &state.blockStop})
        if (*position >= at)
            *position += count;
}

// Reads the named file into a new table made active; false (window 1 not yet
// restored) when it cannot be opened, memory runs out or reading fails.
bool readSecondFile(const char *name)
{
    FileKind kind;
    if (!openTextFile(name, "rb", errFileNotFound, kind))
        return false;
    win.lineTable = allocateLineTable();
    win.original = std::make_shared<OriginalText>(); // window 1 keeps its own
    if (win.lineTable == nullptr) {
        showMessage(errNotEnoughMemory);
        fclose(editFile);
        editFile = nullptr;
        return false;
    }
    win.lineCount = 0;
    win.fileName = name;
    win.format = TextFormat{};
    win.modified = false; // what is read is the file: a hang-up meanwhile keeps nothing of it
    win.readOnly = !fileWritable(name);
    resetSettings();
    int index = 0;
    long consumed = loadLines(index, win.format, decodeUtf8, readWindowFile);
    win.lineCount = index;
    if (consumed >= 0) {
        if (longLinesSplit)
            showFileError(fileLinesSplit);
        loadProfileFor(consumed);
    }
    if (editFile != nullptr)
        fclose(editFile);
    editFile = nullptr;
    if (consumed >= 0)
        return true;
    releaseAllLines();
    free(win.lineTable);
    return false;
}

// Window 2 below window 1, both on the screen; win holds window 2 on entry.
void layOutWindows(bool fresh)
{
    applyGeometry(win, geometry(lowerWindow));
    if (fresh) {
        win.currentLine = 0;
        win.topLine = 0;
        win.cursorColumn = 1;
        clearBlock(win);
    }
    win.horizontalOffset = 0;
    win.cursorRow = win.firstTextRow;
    drawTitleFrame(win.firstTextRow - 1);
    drawWindow(win.topLine, win.firstTextRow);
    drawRuler();
    window2State = win;

    // Window 1's text rows still show its text; its ruler and scroll bar move up.
    applyGeometry(window1State, geometry(upperWindow));
    win = window1State;
    if (win.cursorRow >= win.bottomRow)
        win.cursorRow = win.bottomRow - 1;
    drawRuler();
    refreshScrollBar();
    drawErrorBoxFrame();
    if (buildErrorMode)
        showCurrentError();
    window1State = win;

    activeWindow = 0;
    windowsOpen = true;
    jumpWindow();
}

} // namespace

void saveWindow(int window)
{
    WindowState &state = stateOf(window);
    WindowGeometry kept{state.firstTextRow, state.bottomRow, state.windowRows, win.scrollBarRange};
    state = win;
    applyGeometry(state, kept);
}

void loadWindow(int window)
{
    win = stateOf(window);
}

void openWindow()
{
    if (windowsOpen)
        return;
    activeWindow = 0;
    window1State = win; // with its geometry, so that a refused Open gives it back whole
    hiddenWindow = &window1State; // kept while window 2's file is asked for and read
    clearBlock(win);
    char name[shiftAnswerLength + 1];
    snprintf(name, sizeof name, "%s", window2State.fileName.c_str());
    if (!askText(promptFileToGet, name, shiftAnswerLength) || name[0] == '\0' || !readSecondFile(name)) {
        loadWindow(1);
        hiddenWindow = nullptr;
        return;
    }
    windowsShareFile = false;
    layOutWindows(true);
}

void splitWindow()
{
    if (windowsOpen)
        return;
    activeWindow = 0;
    window1State = win;
    windowsShareFile = true;
    layOutWindows(false);
}

void closeWindowCommand()
{
    // The text of a window with a file of its own goes with it.
    if (!windowsOpen || (!windowsShareFile && !saveChangesFirst()))
        return;
    closeWindow(); // nothing more when the save closed it already
}

void jumpWindow()
{
    if (!windowsOpen)
        return;
    int from = activeWindow == 0 ? 1 : 2;
    int to = 3 - from;
    saveWindow(from);
    loadWindow(to);
    shareCount(stateOf(from));
    activeWindow = to - 1;
    hiddenWindow = &hiddenState();
    if (to == 1)
        writeLabel("Win 1", colours.scrollBarColour);
    else
        writeLabel("Win 2", colours.messageColour);
    // A shared table may have changed while the window was not active: its rows
    // show the lines as they are now.
    if (windowsShareFile)
        drawWindow(win.topLine, win.firstTextRow);
    refreshScrollBar();
    drawModeIndicators();
    drawMarginField();
}

void closeWindow()
{
    if (!windowsOpen)
        return;
    int closing = activeWindow + 1;
    int staying = 3 - closing;
    if (closing == 1)
        buildErrorMode = false; // the messages belong to window 1's file
    if (!windowsShareFile) {
        releaseAllLines();
        free(win.lineTable);
    }
    WindowState last = win;
    loadWindow(staying);
    shareCount(last);
    windowsShareFile = false;
    windowsOpen = false;
    activeWindow = 0;
    hiddenWindow = nullptr;

    // The cursor stays on its line as the window grows.
    int offset = win.cursorRow - win.firstTextRow;
    applyGeometry(win, geometry(fullWindow));
    win.cursorRow = win.firstTextRow + offset;
    if (closing == 1)
        drawTitleFrame(2);
    drawWindow(win.topLine, win.firstTextRow);
    drawRuler();
    drawModeIndicators();
    drawMarginField();
    drawErrorBoxFrame();
    if (buildErrorMode)
        showCurrentError();
    writeLabel("     ", colours.menuTextColour);
}

bool activeWindowHoldsErrorFile()
{
    return !windowsOpen || activeWindow == 0 || windowsShareFile;
}

int errorBoxTop()
{
    if (!windowsOpen)
        return win.bottomRow + 1;
    return (activeWindow == 0 ? win.bottomRow : window1State.bottomRow) + 1;
}

void followLinesInOtherWindow(LineChange change, int at, int count)
{
    if (!windowsOpen || !windowsShareFile || count <= 0)
        return;
    WindowState &other = hiddenState();
    if (change == linesInserted)
        followInsertion(other, at, count);
    else
        followDeletion(other, at, count);
}
