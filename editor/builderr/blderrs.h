// blderrs: the build error list: the messages of the build error file, the build
// error box below the window, and line numbers that follow the edits.
#pragma once

// Draws the window at the start of a session and, in build-error mode, the current error.
void startErrorDisplay(int firstLine, int firstRow, bool resuming);
// Lets the messages follow a line inserted after (true) or deleted at (false) the current line.
void adjustErrorsForLine(bool inserted);
// Lets the messages follow a block of count lines deleted (true; the marked block) or inserted after the current line (false).
void adjustErrorsForBlock(bool deleted, int count);
// Reads the build error file named by BLDERR into the list; clears buildErrorMode
// when there is no file or no message in it.
void readBuildErrors();
