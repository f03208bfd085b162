// editcont: editing sessions: the reset for a new file, the refusal of program
// files and of what is no regular file, reading the file (or starting a new one for
// a name given on the command line that no file has yet), taking its settings (the
// profile of its type or its own settings block, chosen by filetype), and the screen
// set-up that the first session does when the program has not yet done it.
#pragma once

#include <string>

#include "editor/core/runstate.h"

extern const char newFileName[]; // "NewFile.Doc"

// Runs one editing session; true when the command loop ran. startLineGiven: the
// named file's session keeps the top line the command line set.
bool editSession(int kind, bool startLineGiven);
// Resets the editor for a new file.
void startSession();
// What opening a name that no file has yet does.
enum MissingFile : int {
    missingNotFound = 0,      // "File Not Found" (Edit: the listed file has gone)
    missingStartsNewFile = 1, // an empty text of that name, when its directory exists
};
// Reads win->file->fileName into the table; true when it was read (or a new file started).
// Only a regular file is read; a directory or any other kind of file is refused at
// once with its own message.
bool openFile(MissingFile missing = missingNotFound);
// Sets the screen up if still pending, then shows the message unless it is noMessage.
void setUpAndReport(int messageNumber);
