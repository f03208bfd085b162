// cmdtable: the table of the commands, and the lookup of a command by its key.
#include "editor/ui/cmdtable.h"

#include "editor/builderr/blderrs.h"
#include "editor/editing/altgrp.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/editing/cursor.h"
#include "editor/editing/editalt.h"
#include "editor/editing/fgrp.h"
#include "editor/editing/formated.h"
#include "editor/editing/shiftgrp.h"
#include "editor/editing/undoredo.h"
#include "editor/filemgr/chgdir.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/prnfile.h"
#include "editor/filemgr/runprog.h"
#include "editor/ui/help.h"
#include "editor/ui/procpull.h"
#include "editor/ui/window.h"
#include "platform/keycodes.h"

namespace {

// The keys of the rows: a key with its scan code alone, and one giving a character.
constexpr KeyEvent scan(ScanCode code)
{
    // The character half is 0, so such a row answers only to an event that carries no character.
    // Alt+X arrives as scan code X with character 0 and finds its row, while a typed x brings its
    // character along and does not. The second pass of commandForKey skips these rows.
    return KeyEvent{code, 0};
}
constexpr KeyEvent character(CharCode code)
{
    // A scan half of 0 opens the row to the second pass of commandForKey, which compares the
    // character alone. An Enter event therefore finds its row whatever scan code comes with it.
    return KeyEvent{0, code};
}
// For commands that have no key of their own. Many rows share this value, so a lookup by key can
// never tell them apart; they are reached by their command number through commandEntry or
// runCommand.
constexpr KeyEvent noKey{0, 0};

// What moves the cursor or the view, marks lines, shows something, writes the text
// elsewhere or changes the windows keeps the text as it is, and so does every
// command of the file manager; every other command may change it.
constexpr bool keepsText = false;
constexpr bool changesText = true;

} // namespace

// One row per command, placed at the index equal to the command's value, because commandEntry
// indexes the table instead of searching it. A new command needs its row at exactly that position.
// A row holds one key, so Undo takes two rows with the same function, one for Ctrl+Z and one for
// Alt+Backspace. A null function marks a command that runCommand does not carry out: the empty
// first row, Edit, Re-Edit and New File.
constexpr CommandEntry commandTable[commandCount] = {
    {noCommand, "", noKey, nullptr, keepsText},

    {cmdCursorHome, "Home", scan(scanHome), cursorHome, keepsText},
    {cmdCursorUp, "Up", scan(scanUp), keyUp, keepsText},
    {cmdPageUp, "PgUp", scan(scanPgUp), keyPageUp, keepsText},
    {cmdCursorLeft, "Left", scan(scanLeft), keyLeft, keepsText},
    {cmdCursorRight, "Right", scan(scanRight), keyRight, keepsText},
    {cmdLineEnd, "End", scan(scanEnd), keyEnd, keepsText},
    {cmdCursorDown, "Down", scan(scanDown), keyDown, keepsText},
    {cmdPageDown, "PgDn", scan(scanPgDn), keyPageDown, keepsText},
    {cmdInsertMode, "Insert", scan(scanIns), toggleInsertMode, keepsText},
    {cmdDeleteCharacter, "Delete", scan(scanDel), keyDelete, changesText},
    {cmdWordLeft, "Word Left", scan(scanCtrlLeft), wordLeft, keepsText},
    {cmdWordRight, "Word Right", scan(scanCtrlRight), wordRight, keepsText},
    {cmdDeleteToEnd, "Delete End", scan(scanCtrlEnd), deleteToEnd, changesText},
    {cmdShowFileEnd, "Last Lines", scan(scanCtrlPgDn), showFileEnd, keepsText},
    {cmdLineToTop, "Line to Top", scan(scanCtrlHome), lineToTop, keepsText},
    {cmdShowFileStart, "First Lines", scan(scanCtrlPgUp), showFileStart, keepsText},
    {cmdBackspace, "Backspace", character(charBackspace), backspace, changesText},
    {cmdNextTab, "Tab", character(charTab), tabKey, changesText},
    {cmdPreviousTab, "Back Tab", scan(scanShiftTab), shiftTabKey, changesText},
    {cmdEnter, "Enter", character(charEnter), enterKey, changesText},
    {cmdEscape, "Esc", character(charEscape), escapeKey, keepsText},

    {cmdFindReplace, "Find & Replace", scan(scanF1), findAndReplace, changesText},
    {cmdDeleteWord, "Delete Word", scan(scanF2), deleteWord, changesText},
    {cmdLineInsert, "Line Insert", scan(scanF3), insertLine, changesText},
    {cmdFind, "Find", scan(scanF4), findNext, keepsText},
    {cmdLineSplit, "Line Split", scan(scanF5), splitLine, changesText},
    {cmdLineDelete, "Line Delete", scan(scanF6), deleteWholeLine, changesText},
    {cmdLineDuplicate, "Line Duplicate", scan(scanF7), duplicateLine, changesText},
    {cmdBlockMark, "Block Mark", scan(scanF8), markBlock, keepsText},

    {cmdSort, "Sort", scan(scanShiftF1), sortBlock, changesText},
    {cmdTabStops, "Tab Stops", scan(scanShiftF2), enterTabStops, changesText},
    {cmdPreviousError, "Previous Error", scan(scanShiftF3), previousError, keepsText},
    {cmdNextError, "Next Error", scan(scanShiftF4), nextError, keepsText},
    {cmdGet, "Get", scan(scanShiftF7), getFile, changesText},
    {cmdPut, "Put", scan(scanShiftF8), putBlock, keepsText},
    {cmdProfileGet, "Profile Get", scan(scanShiftF9), profileGet, changesText},
    {cmdAlternate, "Alternate", scan(scanShiftF10), defineAlternateKey, changesText},

    {cmdSave, "Save", scan(scanCtrlF1), saveCommand, keepsText},
    {cmdSaveAndExit, "Save & Exit", scan(scanCtrlF2), saveAndExit, keepsText},
    {cmdExit, "Exit", scan(scanCtrlF3), exitWithoutSaving, keepsText},
    {cmdProfileSave, "Profile Save", scan(scanCtrlF4), profileSave, keepsText},
    {cmdSpanCopy, "Span Copy", scan(scanCtrlF5), copySpan, changesText},
    {cmdJoin, "Join", scan(scanCtrlF6), joinLines, changesText},
    {cmdBlockCopy, "Block Copy", scan(scanCtrlF7), blockCopy, changesText},
    {cmdBlockClear, "Block Clear", scan(scanCtrlF8), blockClear, keepsText},
    {cmdBlockMove, "Block Move", scan(scanCtrlF9), blockMove, changesText},
    {cmdBlockDelete, "Block Delete", scan(scanCtrlF10), blockDelete, changesText},

    {cmdUndelete, "Undelete", scan(scanAltF2), undelete, changesText},
    {cmdBlockInfo, "Block Info", scan(scanAltF3), showBlockInfo, keepsText},
    {cmdGoto, "Goto", scan(scanAltF4), gotoLine, keepsText},
    {cmdSwapLetter, "Swap Letter", scan(scanAltF6), swapLetter, changesText},
    {cmdSwapCase, "Swap Case", scan(scanAltF7), swapCase, changesText},

    {cmdAlternateKey, "Alternate Key", scan(scanX), insertNamedAlternateKey, changesText}, // Alt+X
    {cmdHelp, "Help", KeyEvent{scanH, charBackspace}, showHelp, keepsText},                // Ctrl+H

    // Undo and Redo change the text, but are no step of the history themselves.
    {cmdUndo, "Undo", character(charCtrlZ), undoCommand, changesText},
    {cmdUndoAlternate, "Undo", scan(scanBackspace), undoCommand, changesText}, // Alt+Backspace
    {cmdRedo, "Redo", character(charCtrlY), redoCommand, changesText},

    {cmdSortStart, "Sort Start", noKey, setSortStart, changesText},
    {cmdSortStop, "Sort Stop", noKey, setSortStop, changesText},
    {cmdSortDirection, "Sort Direction", noKey, flipSortDirection, changesText},
    {cmdRightMargin, "Right Margin", noKey, setRightMargin, changesText},
    {cmdExpand, "Expand", noKey, flipCompression, changesText},
    {cmdSound, "Sound", noKey, flipSound, changesText},
    {cmdVerify, "Verify", noKey, flipVerify, changesText},
    {cmdInsertLines, "Insert Lines", noKey, insertLinesCommand, changesText},
    {cmdDeleteLines, "Delete Lines", noKey, deleteLinesCommand, changesText},
    {cmdWindowOpen, "Window Open", noKey, openWindow, keepsText},
    {cmdWindowClose, "Window Close", noKey, closeWindowCommand, keepsText},
    {cmdWindowSplit, "Window Split", noKey, splitWindow, keepsText},
    {cmdWindowJump, "Window Jump", noKey, jumpWindow, keepsText},
    {cmdPasteCopy, "Copy", noKey, copyToPaste, keepsText},
    {cmdPasteCut, "Cut", noKey, cutToPaste, changesText},
    {cmdPaste, "Paste", noKey, pasteFromPaste, changesText},
    {cmdEraseSpan, "Erase", noKey, eraseSpan, changesText},

    {cmdEdit, "Edit", noKey, nullptr, keepsText},
    {cmdReEdit, "Re-Edit", noKey, nullptr, keepsText},
    {cmdNewFile, "New File", noKey, nullptr, keepsText},
    {cmdStatistics, "Statistics", noKey, statisticsCommand, keepsText},
    {cmdTouch, "Touch", noKey, touchCommand, keepsText},
    {cmdCutTime, "Cut Time", noKey, cutTimeCommand, keepsText},
    {cmdXCopy, "XCopy", noKey, xcopyCommand, keepsText},
    {cmdCopyFile, "Copy", noKey, copyCommand, keepsText},
    {cmdMoveFile, "Move", noKey, moveCommand, keepsText},
    {cmdRename, "Rename", noKey, renameCommand, keepsText},
    {cmdQuit, "Exit", noKey, quitCommand, keepsText},
    {cmdEraseFile, "Erase File", noKey, eraseFileCommand, keepsText},
    {cmdEraseBackups, "Erase Backups", noKey, eraseBackupsCommand, keepsText},
    {cmdRunProgram, "Program", noKey, runProgramCommand, keepsText},
    {cmdOsCommand, "OS Command", noKey, runOsCommand, keepsText},
    {cmdShell, "OS/2 Shell", noKey, runShell, keepsText},
    {cmdChangeDirectory, "ChDir", noKey, changeDirectoryCommand, keepsText},
    {cmdRemoveDirectory, "RmDir", noKey, removeDirectoryCommand, keepsText},
    {cmdMakeDirectory, "MkDir", noKey, makeDirectoryCommand, keepsText},
    {cmdChangeDrive, "Change Drive", noKey, changeDriveCommand, keepsText},
    {cmdShowDirectory, "Show Directory", noKey, showDirectories, keepsText},
    {cmdShowFileArea, "Show File Area", noKey, showFileArea, keepsText},
    {cmdPrintFile, "Print File", noKey, printSelectedFile, keepsText},
    {cmdTopOfForm, "Top of Form", noKey, topOfForm, keepsText},
    {cmdFileNoChoice, "", noKey, fileNoChoice, keepsText},
    {cmdEraseNoChoice, "", noKey, eraseNoChoice, keepsText},
};

namespace {

// Evaluated by the compiler, which is why the table is constexpr as well. It compares each row's
// own command with its index, so two swapped rows or one left out in the middle give false.
constexpr bool rowsInOrder()
{
    // Starting at 0 also proves that noCommand is 0, which makes the first row the fallback of
    // commandEntry. A row missing at the end is noticed too: the array's unfilled last element is
    // zero-initialised, and its command 0 differs from its index.
    for (int i = 0; i < commandCount; i++)
        if (commandTable[i].command != i)
            return false;
    return true;
}
// A misplaced row stops the build here; otherwise a menu choice or key would silently run a
// neighbouring command.
static_assert(rowsInOrder(), "each row stands at the index of its command");

// Both halves must agree. Backspace's row {0, charBackspace} and Help's row {scanH, charBackspace}
// share a character and differ only in the scan code.
bool sameKey(KeyEvent a, KeyEvent b)
{
    return a.scanCode == b.scanCode && a.charCode == b.charCode;
}

} // namespace

// Gives a reference into the constant table, so it stays valid for the whole run and nothing is
// copied.
const CommandEntry &commandEntry(Command command)
{
    // A value of commandCount or above yields the first row, with its empty name and null
    // function, instead of reading past the table.
    return commandTable[command < commandCount ? command : noCommand];
}

// Finds a command in two passes, the exact key first and then the character alone; within a pass
// the first matching row wins. The order of the passes matters for Ctrl+H: its event {scanH,
// charBackspace} matches Help exactly, whereas the character pass would have returned Backspace.
Command commandForKey(KeyEvent key)
{
    // An event with both halves 0 equals noKey, which many rows carry. Returning here keeps the
    // answer from depending on which of those rows comes first.
    if (key.scanCode == 0 && key.charCode == 0)
        return noCommand;
    // The Backspace key itself, with its own scan code and charBackspace, matches no row exactly
    // and falls through to the loop below. With character 0 the same scan code is Alt+Backspace
    // and is found here as cmdUndoAlternate.
    for (const CommandEntry &entry : commandTable)
        if (sameKey(entry.key, key))
            return entry.command;
    // A character that acts as a key, from whichever key gives it.
    for (const CommandEntry &entry : commandTable)
        if (entry.key.scanCode == 0 && entry.key.charCode != 0 && entry.key.charCode == key.charCode)
            return entry.command;
    // Ordinary typed characters end here, since no row names them. Passing the result on to
    // runCommand does nothing.
    return noCommand;
}

// Runs the command's function to its end before returning. The row's mark for changing or keeping
// the text is not consulted here, so a caller that depends on it has to read it from commandEntry.
void runCommand(Command command)
{
    const CommandEntry &entry = commandEntry(command);
    // Without this test Edit, Re-Edit, New File and noCommand would call through a null pointer.
    if (entry.run != nullptr)
        entry.run();
}

// Tells by the code ranges alone, without looking at the table. Shift+F5 counts as a group key
// although no row uses it, so true does not promise that commandForKey finds a command.
bool isGroupFunctionKey(KeyEvent key)
{
    int scan = key.scanCode;
    // The character must be 0, as function keys give none. The first range stops at F9, which
    // leaves plain F10 out. The second runs unbroken from Shift+F1 to Alt+F10 and takes in the
    // Ctrl keys because their codes lie between those two; renumbering the scan codes would break
    // this test.
    return key.charCode == 0 && ((scan >= scanF1 && scan <= scanF9) || (scan >= scanShiftF1 && scan <= scanAltF10));
}
