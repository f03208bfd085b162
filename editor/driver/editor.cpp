// editor: the editor command loop: typing, and every other key and menu choice
// handed to its command.
#include "editor/driver/editor.h"

#include <cstring>

#include "editor/builderr/blderrs.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/runstate.h"
#include "editor/core/undo.h"
#include "editor/core/video.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "editor/editing/formated.h"
#include "editor/ui/cmdtable.h"
#include "editor/ui/mouedit.h"
#include "editor/ui/pulldown.h"
#include "editor/ui/reports.h"
#include "editor/ui/window.h"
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

// Waits for a key, or a mouse action that stands for a command (left in command).
// A message line stands until input comes, and goes before the input acts: a mouse
// action may draw on its row.
KeyEvent waitForEvent(Command &command)
{
    showPointer();
    bool line = drawMessageLine();
    KeyEvent event{0, 0};
    while (command == noCommand && event.scanCode == 0 && event.charCode == 0) {
        if (line && inputWaiting()) {
            removeMessageLine();
            line = false;
        }
        if (mouseState.enabled && handleEditorMouse(command))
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
    const LineEntry &entry = lineEntry(win->currentLine);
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

// Types one character; false when memory ran out. Typing in one line stays one step
// of the history while the cursor stays where the typing leaves it.
bool typeCharacter(char c)
{
    beginTypingStep();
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
    continueTypingStep();
    return true;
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

// The command the menu bar gives when the key opens it: F10 opens it at " File ",
// Alt with a title's hot letter at that title. False for every other key.
bool chooseFromMenuBar(KeyEvent key, Command &command)
{
    if (key.charCode != 0)
        return false;
    if (key.scanCode == scanF10)
        return openMenuBar(scanF, editorMenus, command);
    return key.scanCode >= firstLetterKey && key.scanCode <= lastLetterKey &&
           openMenuBar(key.scanCode, editorMenus, command);
}

bool isHistoryCommand(Command command)
{
    return command == cmdUndo || command == cmdUndoAlternate || command == cmdRedo;
}

// A command that may change the text is one step of the history; Undo and Redo
// work on the history itself.
void runEditorCommand(Command command)
{
    endUndoStep();
    if (commandEntry(command).changesText && !isHistoryCommand(command)) {
        beginUndoStep();
        win->file->modified = true; // a whole-file save (or an undo back to the file) clears it again
    }
    runCommand(command);
    countEmptyFileAsLine(); // within the step: a text emptied by it shows one line
    endUndoStep();
}

// One pass of the loop; false when the loop must be abandoned (memory ran out).
bool editorPass()
{
    // A resize (read here, or taken as Esc by a box, prompt or menu that it closed)
    // lays the screen out again. The mouse span, a mark on one screen row, ends with
    // the screen it was drawn on, so that no key takes a span no longer shown.
    if (takeScreenLayout()) {
        mouseSpan.marked = false;
        redrawEditingScreen();
    }
    keepCursorInTable();
    win->currentLine = win->topLine + win->cursorRow - win->firstTextRow;
    refreshCurrentLine();
    countEmptyFileAsLine();
    placeCursor(win->cursorRow, win->cursorColumn);
    drawPositionFields(win->currentLine + 1, win->cursorColumn);
    refreshScrollBar();

    Command command = noCommand;
    KeyEvent key = waitForEvent(command);
    if (command == noCommand && isResizeKey(key.scanCode, key.charCode))
        return true;
    if (command == noCommand && commandForKey(key) == cmdHelp)
        command = cmdHelp;
    if (command == cmdHelp) {
        runCommand(cmdHelp);
        return true;
    }
    checkLineStorage();
    // F10 and Alt with a title's letter open the menu bar, whose item is the command;
    // a key without a title is taken as it is.
    if (command == noCommand && !chooseFromMenuBar(key, command))
        command = commandForKey(key);
    if (command != noCommand) {
        runEditorCommand(command);
        return true;
    }
    unsigned char c = key.charCode;
    if (c == 0 || isControlCharacter(c))
        endUndoStep(); // a key that types nothing ends the typing's step
    if (isControlCharacter(c))
        return controlCharacter(c);
    if (c == charSpace && mouseSpan.marked) {
        runEditorCommand(cmdEraseSpan);
        return true;
    }
    if (c != 0)
        return typeCharacter(static_cast<char>(c));
    if (isGroupFunctionKey(key))
        alarm(); // a function key without a command
    return true;
}

} // namespace

bool runEditor(bool resuming, bool startLineGiven)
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
    // The screen may have been set up, or resized, since the session laid its window out.
    takeScreenLayout();
    fitWindowsToLayout();
    drawEditScreen();
    drawMarginField();
    drawModeIndicators();
    startErrorDisplay(win->topLine, win->firstTextRow, resuming);
    flushMouse();

    fieldState.showNoCommand = true;
    bool ended = true;
    do
        ended = editorPass();
    while (ended && !editorExit);
    fieldState.showNoCommand = false;
    endUndoStep();
    removeMessageLine();
    if (!ended)
        return false;

    setCursorShape(videoState.cursorStartNormal, videoState.cursorEnd);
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
