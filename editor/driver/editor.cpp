// editor: the editor command loop and the block-mark helpers.
#include "editor/driver/editor.h"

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
#include "editor/driver/velmar.h"
#include "editor/ui/reports.h"
#include "platform/keycodes.h"


namespace {

// Keeps the cursor's line inside the table, whatever moved the window.
void keepCursorInTable()
{
    if (win->topLine > maxLines - 1)
        win->topLine = maxLines - 1;
    if (win->topLine < 0)
        win->topLine = 0;
    int last = win->firstTextRow + (maxLines - 1 - win->topLine);
    if (win->cursorRow > last)
        win->cursorRow = last;
}

// Waits for a key, or a mouse action that hands one back. A message line stands
// until input comes, and goes before the input acts: a mouse action may draw on its
// row.
KeyEvent waitForEvent()
{
    showPointer();
    bool line = drawMessageLine();
    KeyEvent event{0, 0};
    while (event.scanCode == 0 && event.charCode == 0) {
        if (line && inputWaiting()) {
            removeMessageLine();
            line = false;
        }
        if (mouseEnabled && handleEditorMouse(event))
            continue;
        if (keyAvailable())
            readKey(event);
    }
    if (line)
        removeMessageLine();
    hidePointer();
    return event;
}

void checkLineStorage()
{
    const LineEntry &entry = win->file->lineTable[win->currentLine];
    win->currentLength = win->currentText == nullptr ? 0 : static_cast<int>(strlen(win->currentText));
    if (win->currentText != nullptr && entry.capacity < win->currentLength) {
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
    int p = textPosition(win->cursorColumn);
    int length = p > win->currentLength ? p + 2 : win->currentLength + 1;
    return length > maxLineLength;
}

// A file kept byte for byte that is valid UTF-8 takes no character outside ASCII:
// its one byte would break the file's UTF-8.
bool typingWouldDamageFile(char c)
{
    return win->file->format.encoding == encodingUtf8Kept && static_cast<unsigned char>(c) >= 0x80;
}

// Types one character; false when memory ran out.
bool typeCharacter(char c)
{
    win->file->modified = true;
    if (typingWouldOverflow(insertMode) || typingWouldDamageFile(c)) {
        beep();
        return true;
    }
    if (prepareTyping(win->cursorColumn, insertMode))
        return false;
    int p = textPosition(win->cursorColumn);
    if (insertMode) {
        char piece[2] = {c, '\0'};
        insertText(win->currentText, piece, p);
    } else {
        win->currentText[p] = c;
    }
    win->currentLength = static_cast<int>(strlen(win->currentText));
    win->cursorColumn++;
    if (win->cursorColumn > rightColumn) {
        win->horizontalOffset++;
        if (win->horizontalOffset > maxHorizontalOffset)
            win->horizontalOffset = maxHorizontalOffset;
        else
            drawWindow(win->topLine, win->firstTextRow);
        win->cursorColumn = rightColumn;
    }
    wrapCurrentLine();
    extendFileToCursor();
    return true;
}

// The command keys that change no text: they move the cursor or the view, mark
// lines, show something, write the text or part of it elsewhere, or change the
// windows. Every other key may change the text, so the window counts as modified
// before it runs.
const unsigned char viewOnlyKeys[] = {
    scanHome, scanUp, scanPgUp, scanLeft, scanRight, scanEnd, scanDown, scanPgDn, scanIns,
    scanCtrlLeft, scanCtrlRight, scanCtrlPgDn, scanCtrlHome, scanCtrlPgUp, menuEscaped,
    scanF4, scanF8, scanCtrlF8, scanAltF3, scanAltF4, scanShiftF3, scanShiftF4, // find, marks, info, go to
    scanCtrlF1, scanCtrlF2, scanCtrlF4, scanShiftF8, menuCopy, // the saves, Put, Copy
    scanCtrlF3, // Exit: the session (or the second window) ends, the text unchanged
    menuWindowOpen, menuWindowClose, menuWindowSplit, menuWindowJump,
};

bool onlyMovesView(KeyEvent key)
{
    if (key.charCode == charEscape)
        return true;
    if (key.charCode != 0)
        return false;
    for (unsigned char scan : viewOnlyKeys)
        if (key.scanCode == scan)
            return true;
    return false;
}

void altXCommand()
{
    KeyEvent next;
    waitKey(next);
    if ((next.scanCode >= firstLetterKey && next.scanCode <= lastLetterKey) ||
        (next.scanCode >= scanAlt1 && next.scanCode <= scanAltEquals))
        insertAlternateKey(next.scanCode);
}

// A control character: Ctrl+P types the next key's character as it is; any other
// has no command and types nothing (other editors' save, quit and undo keys would
// otherwise put control bytes into the text), and the line naming the editor's keys
// shows instead. False when memory ran out.
bool controlCharacter(unsigned char c)
{
    if (c != charCtrlP) {
        showMessageLine(lineNoCommand);
        return true;
    }
    unsigned char quoted = readQuotedCharacter();
    return quoted == 0 || typeCharacter(static_cast<char>(quoted));
}

// Hands a command key to the group that owns it.
void dispatchScanCode(KeyEvent key)
{
    int scan = key.scanCode;
    if (scan >= scanF1 && scan <= scanF9)
        handleFunctionKey(scan);
    else if (scan >= scanShiftF1 && scan <= scanShiftF10)
        handleShiftFunctionKey(scan);
    else if (scan >= scanCtrlF1 && scan <= scanCtrlF10)
        handleCtrlFunctionKey(scan);
    else if (scan >= scanAltF1 && scan <= scanAltF10)
        handleAltFunctionKey(scan);
    else if (scan == scanX) // Alt+X
        altXCommand();
    else if (scan == scanShiftTab)
        moveToTabStop(previousTabStop);
    else if (scan >= menuMarginFirst && scan <= menuRightMargin)
        doRightMargin(scan);
    else if (scan >= menuSortStart && scan <= menuSortDirection)
        doSortSetting(scan);
    else if (scan >= menuExpand && scan <= menuVerify)
        doModeToggle(scan);
    else if (scan >= menuInsertLines && scan <= menuDeleteLines)
        doLineCount(scan);
    else if (scan >= menuWindowOpen && scan <= menuWindowJump)
        doWindowCommand(scan);
    else if (scan >= menuCopy && scan <= menuPaste)
        doPasteBuffer(scan);
    else if (scan == menuErase)
        eraseSpan();
    else
        handleCursorKey(key);
}

// One pass of the loop; false when the loop must be abandoned (memory ran out).
bool editorPass()
{
    keepCursorInTable();
    win->currentLine = win->topLine + win->cursorRow - win->firstTextRow;
    refreshCurrentLine();
    countEmptyFileAsLine();
    placeCursor(win->cursorRow, win->cursorColumn);
    drawPositionFields(win->currentLine + 1, win->cursorColumn);
    refreshScrollBar();

    KeyEvent key = waitForEvent();
    if (key.scanCode == scanH && key.charCode == charBackspace) { // Ctrl+H
        showHelp();
        return true;
    }
    checkLineStorage();
    if (key.scanCode == scanF10 && key.charCode == 0) {
        openMenuBar(key, scanF, editorMenus); // at the " File " title
    } else if (key.scanCode >= firstLetterKey && key.scanCode <= lastLetterKey && key.charCode == 0) {
        openMenuBar(key, key.scanCode, editorMenus);
        key.charCode = 0;
    }

    int c = key.charCode;
    if (isControlCharacter(static_cast<unsigned char>(c)))
        return controlCharacter(static_cast<unsigned char>(c));
    if (!onlyMovesView(key))
        win->file->modified = true; // a whole-file save clears it again
    if (c == charBackspace || c == charTab || c == charEnter || c == charEscape)
        handleControlKey(c);
    else if (c == charSpace && spanMarked)
        eraseSpan();
    else if (c != 0)
        return typeCharacter(static_cast<char>(c));
    else
        dispatchScanCode(key);
    return true;
}

} // namespace

bool runEditor(bool resuming)
{
    if (!resuming) {
        win->cursorRow = 3;
        win->cursorColumn = 1;
        if (!startLineGiven)
            win->topLine = 0;
        win->horizontalOffset = 0;
        win->scrollMarkerRow = 6;
    }
    insertMode = false;
    drawEditScreen();
    drawMarginField();
    drawModeIndicators();
    startErrorDisplay(win->topLine, win->firstTextRow, resuming);
    flushMouse();

    fieldsShowNoCommand = true;
    bool ended = true;
    do
        ended = editorPass();
    while (ended && !editorExit);
    fieldsShowNoCommand = false;
    removeMessageLine();
    if (!ended)
        return false;

    setCursorShape(cursorStartNormal, cursorEnd);
    hideCursor();
    return true;
}

bool prepareTyping(int column, bool insert)
{
    int p = textPosition(column);
    int length = win->currentLength;
    int n = (insert && p <= length) ? length : p;
    if (!checkLineResult(ensureLineRoom(win->currentLine, n + 2)))
        return true;
    if (length == 0) {
        memcpy(win->currentText, blankLine, static_cast<size_t>(p + 1));
        win->currentText[p + 1] = '\0';
        win->currentLength = p + 1;
    } else if (p >= length && (!insert || p > length)) {
        memcpy(win->currentText + length, blankLine, static_cast<size_t>(p + 1 - length));
        win->currentText[p + 1] = '\0';
        win->currentLength = p + 1;
    }
    return false;
}
