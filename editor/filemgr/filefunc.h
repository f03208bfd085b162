// filefunc: the commands of the file manager's File and Erase pull-downs: editing
// sessions, Statistics, Touch, Cut Time with its date and time parsing, Rename,
// Copy, Move, XCopy, Erase File and Erase Backups. Each acts on the selected file.
#pragma once

#include "editor/core/runstate.h"
#include "editor/ui/cmdtable.h"

// Before the text kept in memory for Re-Edit would be lost (the program ending, Edit
// or New File replacing it): offers to save it when it may differ from its file, as
// saveChangesFirst does. False when the command is to be given up.
bool saveTextInMemoryFirst();
// The commands of the File and the Erase pull-down. Each but Exit acts on the files
// listed: while directories are listed it only says "File List Not Selected".
// Edit, Re-Edit and New File: the editing session they ask for (once the text in
// memory is saved or let go), for the top-level loop to run; noSession when they are
// given up, and for every other command.
SessionKind sessionAskedFor(Command command);
void statisticsCommand(); // Statistics: showStatistics with the size
void touchCommand();      // Touch: touchEntry
void cutTimeCommand();    // Cut Time: cutTime
void xcopyCommand();      // XCopy: runXCopy
void copyCommand();       // Copy: copyEntry
void moveCommand();       // Move: moveEntry
void renameCommand();     // Rename: renameEntry, and the list read again when renamed
void quitCommand();       // Exit: the program ends, once the text in memory is saved or let go
void fileNoChoice();      // the File pull-down left without a choice: the message only
// Erase's commands read the file list again afterwards, whatever they erased.
void eraseFileCommand();    // File: eraseEntry
void eraseBackupsCommand(); // Backups: eraseBackups
void eraseNoChoice();       // left without a choice: the list read again only

// Rows 18 and 19: the selected file's name (cut to its 15 cells), its size (unless
// withoutSize) and its modification time; nothing when it cannot be examined.
void showStatistics(bool withoutSize);
// The selected file's modification time becomes now.
bool touchEntry();
// Asks for a release date and time and gives them to the selected file.
bool cutTime();
// A date text M/D/Y (or with "-"; the "-" among the first 7 characters become "/" in
// the text itself) as the date word (year - 1980) x 512 + month x 32 + day; -1 when
// it is no date from 1980 to 2099. Years below 80 count from 2000, 80 to 99 from 1900.
int parseDate(char *text);
// A time text H:MM or H:MM:SS (hours 0 to 24) as the time word hours x 2048 +
// minutes x 32 + seconds / 2; -1 when it is no valid time.
int parseTime(const char *text);
// Asks for a new name and renames the selected file; true when it was renamed and the
// list must be read again ("File Already Exists" when the name is taken, "Cannot
// Rename File" with the system's reason when refused otherwise).
bool renameEntry();
// Asks for a target and copies the selected file there with the command processor.
bool copyEntry();
// As copyEntry; the selected file is removed only once the copy has succeeded.
bool moveEntry();
// Asks for a source and target and runs XCopy with them.
bool runXCopy();
// Asks, then removes the selected file (and only it).
bool eraseEntry();
// Asks, then removes every listed file whose name ends with ".BAK" (any case).
bool eraseBackups();
