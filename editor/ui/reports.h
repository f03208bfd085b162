// reports: what the services' results say to the user. The line store and the file
// format return what an operation came to and never draw; the commands and drivers
// that called them tell the user through these, one function for each kind of
// result, so that which message a result stands for is written once.
#pragma once

#include "editor/core/linkage.h"

// Shows the message of a line operation the table or the memory refused ("Not
// Enough Memory", "Cannot Insert Line, No More Lines Available"); true when it was
// done.
bool checkLineResult(LineResult result);
// True when the cursor is on a line of the file; otherwise shows "Illegal Line".
bool checkCurrentLine();
