// window: the second window: Open, Split, Jump and Close, the layout of two windows
// in normal and build-error mode, the "Win 1" and "Win 2" label, and the other window
// of a split kept on its lines as lines come and go.
#include "editor/ui/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/builderr/blderrs.h"
#include "editor/core/filetype.h"
#include "editor/core/fileio.h"
#include "editor/core/msgfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/editing/disped.h"
#include "editor/editing/shiftgrp.h"
#include "editor/ui/reports.h"
#include "platform/diskfile.h"

namespace {

// Rows of one window: its first text row, its ruler, the text rows between them,
// and the positions of its scroll-bar marker.
struct WindowGeometry {
    int firstTextRow;
    int bottomRow;
    int windowRows;
    int scrollBarRange;
};

// Where a window stands: alone, or above or below the other one.
enum WindowPlace : int {
    fullWindow,
    upperWindow,
    lowerWindow,
};

// The standard windows, indexed by buildErrorMode: normal, then with the build error
// box. The rows beyond 25 go to the text: a full window takes them all, window 1
// half of them (rounded up) and window 2 the rest; the marker's range grows with its
// window.
const WindowGeometry standardUpper[2] = {{3, 14, 11, 7}, {3, 11, 8, 6}};
const WindowGeometry standardLower[2] = {{16, 24, 8, 7}, {17, 24, 7, 6}};
const WindowGeometry standardFull[2] = {{3, 24, 21, 19}, {3, 20, 17, 15}};

const int labelRow = 1, labelFromRight = 4; // "Win 1" or "Win 2" ends at the bar's column

std::string lastOpenName; // the file last read into window 2, offered again by Open

WindowGeometry grown(const WindowGeometry &standard, int firstTextRow, int extraRows)
{
    WindowGeometry rows = standard;
    rows.firstTextRow = firstTextRow;
    rows.windowRows = standard.windowRows + extraRows;
    rows.bottomRow = firstTextRow + rows.windowRows;
    rows.scrollBarRange = standard.scrollBarRange + extraRows;
    return rows;
}

WindowGeometry geometry(WindowPlace place)
{
    int mode = buildErrorMode ? 1 : 0;
    int extra = layout.bottomShift;
    int upperExtra = (extra + 1) / 2; // half, rounded up (extra is -1 at the least)
    WindowGeometry upper = grown(standardUpper[mode], standardUpper[mode].firstTextRow, upperExtra);
    if (place == upperWindow)
        return upper;
    if (place == lowerWindow) {
        int gap = standardLower[mode].firstTextRow - standardUpper[mode].bottomRow;
        return grown(standardLower[mode], upper.bottomRow + gap, extra - upperExtra);
    }
    return grown(standardFull[mode], standardFull[mode].firstTextRow, extra);
}

void applyGeometry(WindowState &state, const WindowGeometry &rows)
{
    state.firstTextRow = rows.firstTextRow;
    state.bottomRow = rows.bottomRow;
    state.windowRows = rows.windowRows;
    state.scrollBarRange = rows.scrollBarRange;
}

// The window on new rows, its cursor on the same line of the text: the cursor's row
// follows from the window's first line, which moves only as far as it must for the
// cursor's line to stay within the window.
void placeWindow(WindowState &state, const WindowGeometry &rows)
{
    int offset = state.cursorRow - state.firstTextRow;
    applyGeometry(state, rows);
    if (offset >= state.windowRows) {
        state.topLine += offset - (state.windowRows - 1);
        offset = state.windowRows - 1;
    }
    state.cursorRow = state.firstTextRow + (offset < 0 ? 0 : offset);
}

// The window that is not active.
WindowState &otherWindow()
{
    return win == &windows[0] ? windows[1] : windows[0];
}

void writeLabel(const char *text, unsigned char attribute)
{
    writeText(text, attribute, labelRow, layout.columns - labelFromRight);
}

// Block marks that no longer name a line of the file are dropped or cut back to
// its last line, so that no block command reaches past the file.
void keepBlockInFile(WindowState &state)
{
    if (state.blockDefined == 0)
        return;
    if (state.blockStart >= state.file->lineCount)
        clearBlock(state);
    else if (state.blockStop >= state.file->lineCount)
        state.blockStop = state.file->lineCount - 1;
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

// Reads the named file into the active window's text (the spare one, its table
// made new); false, with the table released, when it cannot be opened, memory runs
// out or reading fails.
bool readSecondFile(const char *name)
{
    OpenedFile opened = openTextFile(name, "rb");
    if (!checkReadResult(opened.error, name, errFileNotFound))
        return false;
    TextTable &text = *win->file;
    text = TextTable{};
    if (!allocateLineTable(text)) {
        showMessage(errNotEnoughMemory);
        fclose(opened.stream);
        return false;
    }
    text.fileName = name;
    text.readOnly = !fileWritable(name);
    resetSettings();
    LoadResult loaded = loadLines(opened.stream, 0, decodeUtf8, readWindowFile);
    text.format = loaded.format;
    text.lineCount = loaded.end;
    text.modified = false; // what is read is the file: a hang-up meanwhile keeps nothing of it
    bool read = checkReadResult(loaded.error, name, noMessage);
    if (read) {
        if (loaded.longLinesSplit)
            showFileError(fileLinesSplit);
        ProfileChoice choice = loadProfileFor(name, opened.stream, loaded, win->settings);
        checkReadResult(choice.error, choice.path, errCannotResetProfile);
    }
    fclose(opened.stream);
    if (read)
        return true;
    releaseAllLines();
    freeLineTable(text);
    return false;
}

// Window 2 below window 1, both on the screen; window 2 is active on entry and again
// at the end.
void layOutWindows(bool fresh)
{
    WindowState &lower = windows[1];
    applyGeometry(lower, geometry(lowerWindow));
    if (fresh) {
        lower.currentLine = 0;
        lower.topLine = 0;
        lower.cursorColumn = 1;
        clearBlock(lower);
    }
    lower.horizontalOffset = 0;
    lower.cursorRow = lower.firstTextRow;
    drawTitleFrame(lower.firstTextRow - 1);
    drawWindow(lower.topLine, lower.firstTextRow);
    drawRuler();

    // Window 1's text rows still show its text; its ruler and scroll bar move up.
    win = &windows[0];
    applyGeometry(*win, geometry(upperWindow));
    if (win->cursorRow >= win->bottomRow)
        win->cursorRow = win->bottomRow - 1;
    drawRuler();
    refreshScrollBar();
    drawErrorBoxFrame();
    if (buildErrorMode)
        showCurrentError();

    windowsOpen = true;
    jumpWindow();
}

} // namespace

bool windowsShareText()
{
    return windowsOpen && windows[0].file == windows[1].file;
}

void openWindow()
{
    if (windowsOpen)
        return;
    char name[shiftAnswerLength + 1];
    snprintf(name, sizeof name, "%s", lastOpenName.c_str());
    if (!askText(promptFileToGet, name, shiftAnswerLength) || name[0] == '\0')
        return;
    // Window 1 stays as it is while window 2's file is read into the spare text.
    windows[1] = WindowState{&spareText()};
    win = &windows[1];
    if (!readSecondFile(name)) {
        win = &windows[0];
        return;
    }
    lastOpenName = name;
    layOutWindows(true);
}

void splitWindow()
{
    if (windowsOpen)
        return;
    windows[1] = windows[0]; // the same text, seen from where window 1 stands
    win = &windows[1];
    layOutWindows(false);
}

void closeWindowCommand()
{
    // The text of a window with a file of its own goes with it.
    if (!windowsOpen || (!windowsShareText() && !saveChangesFirst()))
        return;
    closeWindow(); // nothing more when the save closed it already
}

void jumpWindow()
{
    if (!windowsOpen)
        return;
    win = &otherWindow();
    // A shared text may have lost lines while the window was not active.
    keepBlockInFile(*win);
    drawWindowLabel();
    // A shared table may have changed while the window was not active: its rows
    // show the lines as they are now.
    if (windowsShareText())
        drawWindow(win->topLine, win->firstTextRow);
    refreshScrollBar();
    drawModeIndicators();
    drawMarginField();
}

void closeWindow()
{
    if (!windowsOpen)
        return;
    bool closingFirst = win == &windows[0];
    if (closingFirst)
        buildErrorMode = false; // the messages belong to window 1's file
    if (!windowsShareText()) {
        releaseAllLines();
        freeLineTable(*win->file);
    }
    if (!closingFirst)
        lastOpenName = win->file->fileName;
    // The window that stays is window 1 from now on.
    WindowState &staying = otherWindow();
    keepBlockInFile(staying);
    if (closingFirst)
        windows[0] = staying;
    win = &windows[0];
    windows[1] = WindowState{&spareText()};
    windowsOpen = false;

    // The cursor stays on its line as the window grows.
    placeWindow(*win, geometry(fullWindow));
    if (closingFirst)
        drawTitleFrame(2);
    drawWindow(win->topLine, win->firstTextRow);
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
    return !windowsOpen || win == &windows[0] || windowsShareText();
}

void layOutFullWindow()
{
    applyGeometry(*win, geometry(fullWindow));
}

void fitWindowsToLayout()
{
    if (!windowsOpen) {
        placeWindow(*win, geometry(fullWindow));
        return;
    }
    placeWindow(windows[0], geometry(upperWindow));
    placeWindow(windows[1], geometry(lowerWindow));
}

void drawWindowLabel()
{
    if (!windowsOpen)
        return;
    if (win == &windows[0])
        writeLabel("Win 1", colours.scrollBarColour);
    else
        writeLabel("Win 2", colours.messageColour);
}

void redrawEditingScreen()
{
    fitWindowsToLayout();
    WindowState *active = win;
    clearScreen();
    win = &windows[0]; // the frame of row 2 names window 1's file
    drawEditScreen();
    for (int i = 0; i < (windowsOpen ? windowCount : 1); i++) {
        win = &windows[i];
        if (i > 0)
            drawTitleFrame(win->firstTextRow - 1);
        drawWindow(win->topLine, win->firstTextRow);
        drawRuler();
    }
    win = active;
    refreshScrollBar();
    drawWindowLabel();
    drawMarginField();
    drawModeIndicators();
    if (buildErrorMode && errorList.current != nullptr)
        showCurrentError();
}

int errorBoxTop()
{
    return (windowsOpen ? windows[0].bottomRow : win->bottomRow) + 1;
}

void followLinesInOtherWindow(LineChange change, int at, int count)
{
    if (!windowsShareText() || count <= 0)
        return;
    WindowState &other = otherWindow();
    if (change == linesInserted)
        followInsertion(other, at, count);
    else
        followDeletion(other, at, count);
}
