// cmdtable: the one table of the program's commands. Each command has one row: its
// identity, its name (as the menus and the help show it), the key that runs it in
// the editor, the function that carries it out and whether it may change the text.
// The editor's key dispatch, the pull-downs of the editor and the file manager, the
// file manager's top-level loop and the help's overview all read these rows, so a
// command is named in one place, and a menu item names its command, never a key.
#pragma once

#include <cstddef>

#include "platform/console.h"

// The commands, in the order of their rows.
enum Command : unsigned char {
    noCommand = 0, // a key or a menu choice that runs nothing

    // The cursor and editing keys.
    cmdCursorHome, cmdCursorUp, cmdPageUp, cmdCursorLeft, cmdCursorRight, cmdLineEnd, cmdCursorDown,
    cmdPageDown, cmdInsertMode, cmdDeleteCharacter, cmdWordLeft, cmdWordRight, cmdDeleteToEnd,
    cmdShowFileEnd, cmdLineToTop, cmdShowFileStart, cmdBackspace, cmdNextTab, cmdPreviousTab, cmdEnter,
    cmdEscape,

    // F1 to F8.
    cmdFindReplace, cmdDeleteWord, cmdLineInsert, cmdFind, cmdLineSplit, cmdLineDelete, cmdLineDuplicate,
    cmdBlockMark,

    // Shift+F1 to Shift+F10.
    cmdSort, cmdTabStops, cmdPreviousError, cmdNextError, cmdGet, cmdPut, cmdProfileGet, cmdAlternate,

    // Ctrl+F1 to Ctrl+F10.
    cmdSave, cmdSaveAndExit, cmdExit, cmdProfileSave, cmdSpanCopy, cmdJoin, cmdBlockCopy, cmdBlockClear,
    cmdBlockMove, cmdBlockDelete,

    // Alt+F1 to Alt+F10.
    cmdUndelete, cmdBlockInfo, cmdGoto, cmdSwapLetter, cmdSwapCase,

    // Alt+X with a key, and Ctrl+H.
    cmdAlternateKey, cmdHelp,

    // Ctrl+Z and Alt+Backspace, Ctrl+Y.
    cmdUndo, cmdUndoAlternate, cmdRedo,

    // The commands that only the editor's menus have.
    cmdSortStart, cmdSortStop, cmdSortDirection, cmdRightMargin, cmdExpand, cmdSound, cmdVerify,
    cmdInsertLines, cmdDeleteLines, cmdWindowOpen, cmdWindowClose, cmdWindowSplit, cmdWindowJump,
    cmdPasteCopy, cmdPasteCut, cmdPaste, cmdEraseSpan,

    // The file manager's pull-downs: File, Erase, Run, Directory, Print.
    cmdEdit, cmdReEdit, cmdNewFile, cmdStatistics, cmdTouch, cmdCutTime, cmdXCopy, cmdCopyFile,
    cmdMoveFile, cmdRename, cmdQuit, cmdEraseFile, cmdEraseBackups, cmdRunProgram, cmdOsCommand,
    cmdShell, cmdChangeDirectory, cmdRemoveDirectory, cmdMakeDirectory, cmdChangeDrive,
    cmdShowDirectory, cmdShowFileArea, cmdPrintFile, cmdTopOfForm,
    // What the File and the Erase pull-down do when they are left with Esc, or when a
    // key that is no command follows them.
    cmdFileNoChoice, cmdEraseNoChoice,

    commandCount
};

// One row of the table.
struct CommandEntry {
    Command command;  // its identity: the row stands at this index
    const char *name; // its name, as the help's overview shows it
    // The key that runs it in the editor: a scan code with character code 0, a
    // character code alone with scan code 0 (any key giving that character), or both
    // for the one key giving both; {0, 0} for a command the menus alone reach.
    KeyEvent key;
    void (*run)();    // null for Edit, Re-Edit and New File: the top-level loop runs their session
    bool changesText; // it may change the text: the window counts as modified before it runs
};

extern const CommandEntry commandTable[commandCount];

// The row of a command.
const CommandEntry &commandEntry(Command command);
// The command the key runs in the editor; noCommand for a key no row has (a typed
// character among them).
Command commandForKey(KeyEvent key);
// Carries out a command (nothing for noCommand or a row without a function).
void runCommand(Command command);
// F1 to F9 and the Shift, Ctrl and Alt forms of F1 to F10: the keys of the four
// function-key groups, which sound the alarm when they have no command.
bool isGroupFunctionKey(KeyEvent key);

// What the wait of a command loop gave: a command (a menu item, or a click that
// stands for one), or a key.
struct CommandInput {
    Command command; // noCommand when a key came
    KeyEvent key;    // the key when no command came; {0, 0} when nothing came
};
