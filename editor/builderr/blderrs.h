// blderrs: the build error list: the messages of the build error file, the build
// error box below the window, and line numbers that follow the edits.
#pragma once

#include "editor/core/linkage.h"

// Draws the window at the start of a session and, in build-error mode, the current error.
void startErrorDisplay(int firstLine, int firstRow, bool resuming);
// Lets the messages follow a line inserted after or deleted at the current line.
void adjustErrorsForLine(LineChange change);
// Lets the messages follow count lines inserted after the current line or deleted
// as the marked block.
void adjustErrorsForBlock(LineChange change, int count);
// Reads the build error file named by BLDERR into the list; clears buildErrorMode
// when there is no file or no message in it.
void readBuildErrors();
