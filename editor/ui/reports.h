// reports: what the services' results say to the user. The line store and the file
// format return what an operation came to and never draw; the commands and drivers
// that called them tell the user through these, one function for each kind of
// result, so that which message a result stands for is written once.
#pragma once

#include <string>

#include "editor/core/fileio.h"
#include "editor/core/linkage.h"

// Messages about files that have no number in the message table.
enum FileErrorText : int {
    fileWriteFailed = 0, // a write or the close of a file being saved failed
    fileHasNulBytes = 1, // a file to be read holds a NUL byte
    fileReadFailed = 2,  // reading a file failed part-way
    fileLinesSplit = 3,  // a file read had lines longer than a line holds
};
extern const char *const fileErrorTexts[4]; // their texts, in the system's style

// Shows one of fileErrorTexts in the error box and waits as every error box does.
void showFileError(int which);
// The last of them shown since forgetFileError, -1 none.
int lastFileErrorShown();
void forgetFileError();

// Shows the message of a line operation the table or the memory refused ("Not
// Enough Memory", "Cannot Insert Line, No More Lines Available"); true when it was
// done.
bool checkLineResult(LineResult result);
// True when the cursor is on a line of the file; otherwise shows "Illegal Line".
bool checkCurrentLine();
// Shows the message of a file not read, or not read whole: for readMissing
// missingMessage (none when it is noMessage: the caller says what that means), for
// a directory or another kind of file "NAME is a Directory" or "NAME is Not a
// Regular File", and "File too Long", "File too Large", the NUL bytes or the read
// error for a reading stopped part-way. True for readDone.
bool checkReadResult(ReadError error, const std::string &name, int missingMessage);
