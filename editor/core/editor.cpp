// editor: the editor command loop and the block-mark helpers.
#include "editor/core/editor.h"

#include <cstring>

#include "editor/builderr/blderrs.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/altgrp.h"
#include "editor/editing/cursor.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/editing/disped.h"
#include "editor/editing/editalt.h"
#include "editor/editing/fgrp.h"
#include "editor/editing/formated.h"
#include "editor/editing/shiftgrp.h"
#include "editor/ui/help.h"
#include "editor/ui/mouedit.h"
#include "editor/ui/procpull.h"
#include "editor/ui/pulldown.h"
#include "editor/core/velmar.h"

// Runs the keyboard and mouse loop of an editing session. Each pass turns the window position into
// a table line, waits for an event, and then either types a character into that line or hands the
// key to a command group. The passes work on shared state in win: currentLine and currentText are
// set before the wait and currentLength after it, and the typing helpers rely on all three. The
// loop ends once editorExit is true or typing runs out of memory. The helpers at the end keep
// block marks, error messages and the line count in step with edits.
bool editorExit = false;

namespace {

const int longestLine = lineWorkSize - 1; // 255

// Keeps the cursor's line inside the table, whatever moved the window.
void keepCursorInTable()
{
    if (win.topLine > maxLines - 1)
        win.topLine = maxLines - 1;
    if (win.topLine < 0)
        win.topLine = 0;
    // The row on which the table's last line would appear. With topLine at maxLines - 1 this is
    // firstTextRow itself, so the cursor cannot sit on a row that has no table entry.
    int last = win.firstTextRow + (maxLines - 1 - win.topLine);
    if (win.cursorRow > last)
        win.cursorRow = last;
}

KeyEvent waitForEvent()
{
    showPointer();
    KeyEvent event{0, 0};
    while (event.scanCode == 0 && event.charCode == 0) {
        if (mouseEnabled && handleEditorMouse(event))
            continue;
        if (keyAvailable())
            readKey(event);
    }
    hidePointer();
    return event;
}

void checkLineStorage()
{
    const LineEntry &entry = win.lineTable[win.currentLine];
    win.currentLength = win.currentText == nullptr ? 0 : static_cast<int>(strlen(win.currentText));
    if (win.currentText != nullptr && entry.capacity < win.currentLength) {
        beep();
        pause(500);
        beep();
        showMessage(errInternalError);
    }
}

// A typed character that would make the line longer than 255 characters is refused:
// the line work areas hold 255 characters and the text must stay whole.
bool typingWouldOverflow(bool insert)
{
    if (!insert)
        return false;
    int p = textPosition(win.cursorColumn);
    // Mirrors prepareTyping: past the end, the line is first padded through p and then grows by
    // one. With length 10 and p 20 that is 21 characters, then 22, which is p + 2.
    int length = p > win.currentLength ? p + 2 : win.currentLength + 1;
    return length > longestLine;
}

// Types one character; false when memory ran out.
bool typeCharacter(char c)
{
    if (typingWouldOverflow(insertMode)) {
        beep();
        return true;
    }
    // True here means failure, the reverse of this function's own result.
    if (prepareTyping(win.cursorColumn, insertMode))
        return false;
    int p = textPosition(win.cursorColumn);
    if (insertMode) {
        char piece[2] = {c, '\0'};
        insertText(win.currentText, piece, p);
    } else {
        win.currentText[p] = c;
    }
    win.currentLength = static_cast<int>(strlen(win.currentText));
    win.cursorColumn++;
    if (win.cursorColumn > rightColumn) {
        win.horizontalOffset++;
        // At the largest offset the window stops scrolling and the cursor stays on rightColumn.
        if (win.horizontalOffset > maxHorizontalOffset)
            win.horizontalOffset = maxHorizontalOffset;
        else
            drawWindow(win.topLine, win.firstTextRow);
        win.cursorColumn = rightColumn;
    }
    wrapCurrentLine();
    extendFileToCursor();
    return true;
}

void altXCommand()
{
    KeyEvent next;
    waitKey(next);
    // Any other second key is dropped without a message.
    if ((next.scanCode >= 16 && next.scanCode <= 50) || (next.scanCode >= 120 && next.scanCode <= 131))
        insertAlternateKey(next.scanCode);
}

// Hands a command key to the group that owns it.
void dispatchScanCode(KeyEvent key)
{
    // The ranges below do not overlap, so their order does not matter; a code outside all of them
    // goes to handleCursorKey with its character code.
    int scan = key.scanCode;
    if (scan >= 59 && scan <= 67)
        handleFunctionKey(scan);
    else if (scan >= 84 && scan <= 93)
        handleShiftFunctionKey(scan);
    else if (scan >= 94 && scan <= 103)
        handleCtrlFunctionKey(scan);
    else if (scan >= 104 && scan <= 113)
        handleAltFunctionKey(scan);
    else if (scan == 45)
        altXCommand();
    else if (scan == 15)
        moveToTabStop(false);
    else if (scan >= 160 && scan <= 164)
        doRightMargin(scan);
    else if (scan >= 150 && scan <= 152)
        doSortSetting(scan);
    else if (scan >= 170 && scan <= 174)
        doModeToggle(scan);
    else if (scan >= 180 && scan <= 181)
        doLineCount(scan);
    else if (scan >= 190 && scan <= 193)
        doWindowCommand(scan);
    else if (scan >= 200 && scan <= 202)
        doPasteBuffer(scan);
    else if (scan == 210)
        eraseSpan();
    else
        handleCursorKey(key);
}

// One pass of the loop; false when the loop must be abandoned (memory ran out).
bool editorPass()
{
    // Must come before currentLine is computed, because that value indexes lineTable unchecked.
    keepCursorInTable();
    win.currentLine = win.topLine + win.cursorRow - win.firstTextRow;
    win.currentText = win.lineTable[win.currentLine].text;
    placeCursor(win.cursorRow, win.cursorColumn);
    drawPositionFields(win.currentLine + 1, win.cursorColumn);
    refreshScrollBar();

    KeyEvent key = waitForEvent();
    // Character 8 is also Backspace, so the scan code tells Ctrl+H apart; the test has to precede
    // the control characters below.
    if (key.scanCode == 35 && key.charCode == 8) {
        showHelp();
        return true;
    }
    checkLineStorage();
    if (key.scanCode == 68 && key.charCode == 0) {
        openMenuBar(key, 33, true);
    } else if (key.scanCode >= 16 && key.scanCode <= 50 && key.charCode == 0) {
        openMenuBar(key, key.scanCode, true);
        // The pass goes on with whatever key now holds; a zero character sends it to
        // dispatchScanCode instead of typing it as text.
        key.charCode = 0;
    }

    int c = key.charCode;
    if (c == 8 || c == 9 || c == 13 || c == 27)
        handleControlKey(c);
    else if (c == 32 && spanMarked)
        eraseSpan();
    else if (c != 0)
        return typeCharacter(static_cast<char>(c));
    else
        dispatchScanCode(key);
    return true;
}

} // namespace

// False means that memory ran out. editSession stores the result in fileInMemory, so a later
// Re-Edit is then refused.
bool runEditor(bool resuming)
{
    if (!resuming) {
        win.cursorRow = 3;
        win.cursorColumn = 1;
        if (!startLineGiven)
            win.topLine = 0;
        win.horizontalOffset = 0;
        win.scrollMarkerRow = 6;
    }
    insertMode = false;
    drawEditScreen();
    drawMarginField();
    drawModeIndicators();
    // Comes after the cursor reset because, in a new session with a current build error, it moves
    // the window and cursor to that message.
    startErrorDisplay(win.topLine, win.firstTextRow, resuming);
    flushMouse();

    do {
        if (!editorPass())
            return false;
    } while (!editorExit);

    setCursorShape(cursorStartNormal, cursorEnd);
    hideCursor();
    return true;
}

// Makes room for one character at column and pads with blanks up to it; true when there is no
// memory. Overwriting at 20 in a line of 10 asks for 22 bytes, blanks positions 10 to 20, puts the
// NUL at 21 and sets the length to 21. Inserting exactly at the end of a non-empty line needs no
// padding, since insertText appends there.
bool prepareTyping(int column, bool insert)
{
    int p = textPosition(column);
    int length = win.currentLength;
    int n = (insert && p <= length) ? length : p;
    if (!ensureLineRoom(win.currentLine, n + 2))
        return true;
    if (length == 0) {
        memcpy(win.currentText, blankLine, static_cast<size_t>(p + 1));
        win.currentText[p + 1] = '\0';
        win.currentLength = p + 1;
    } else if (p >= length && (!insert || p > length)) {
        memcpy(win.currentText + length, blankLine, static_cast<size_t>(p + 1 - length));
        win.currentText[p + 1] = '\0';
        win.currentLength = p + 1;
    }
    return false;
}

void adjustBlockForLine(bool inserted)
{
    // Done before the block test, since messages must move even when no block is marked. It reads
    // win.currentLine, which must still be the line of the edit.
    adjustErrorsForLine(inserted);
    if (win.blockDefined == 0)
        return;
    if (inserted) {
        // An inserted line lands after the current one. For a block 5 to 8, inserting at 4 gives 6
        // to 9, at 5 gives 5 to 9, and at 8 changes nothing.
        if (win.currentLine < win.blockStart) {
            win.blockStart++;
            win.blockStop++;
        } else if (win.currentLine < win.blockStop) {
            win.blockStop++;
        }
        return;
    }
    if (win.currentLine < win.blockStart) {
        win.blockStart--;
        win.blockStop--;
    } else if (win.currentLine <= win.blockStop) {
        win.blockStop--;
        // Deleting the only line of a block 5 to 5 leaves stop 4 below start 5, so the block is
        // unmarked.
        if (win.blockStop < win.blockStart) {
            win.blockDefined = 0;
            win.blockStart = -1;
            win.blockStop = -1;
            drawModeIndicators();
        }
    }
}

bool refuseInsideBlock(int messageNumber)
{
    // The block's last line is allowed, because a line inserted after it falls outside the block.
    if (win.blockDefined != 0 && win.blockStart <= win.currentLine && win.currentLine < win.blockStop) {
        showMessage(messageNumber);
        return true;
    }
    return false;
}

void redrawIfBlockVisible()
{
    // An unmarked block has both ends at -1, which is above any valid topLine, so nothing is
    // redrawn.
    if (win.topLine + win.windowRows < win.blockStart || win.topLine > win.blockStop)
        return;
    drawWindow(win.topLine, win.firstTextRow);
}

void extendFileToCursor()
{
    if (win.currentLine >= win.lineCount)
        win.lineCount = win.currentLine + 1;
}
