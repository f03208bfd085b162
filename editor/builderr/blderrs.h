// blderrs: the build error list: the messages of the build error file, the build
// error box below the window, stepping from message to message, and line numbers that
// follow the edits.
#pragma once

#include <string>

#include "editor/core/linkage.h"
#include "shared/errline.h"

const int errorLineRoom = 254; // characters of a line of the build error file that are read

// One message of the build error file.
struct BuildError {
    char heading[headingRoom + 1] = "";  // "error C2065:", "error:", ... NUL-terminated
    char message[messageRoom + 1] = "";  // the text after the heading, NUL-terminated
    int number = 0;      // 1-based position among the messages of the file
    int column = 1;      // column given in the message, 1 when none
    int line = 0;        // 1-based line in the edited file; minus the last known line once deleted
    bool otherFile = false; // a compiler line naming another file than the one opened:
                            // counted, but not stepped to and not moved by edits
    BuildError *previous = nullptr;
    BuildError *next = nullptr;
};

// The build messages read, in a list, and the one shown.
struct BuildErrorList {
    BuildError *head = nullptr;    // the first message, null when none
    BuildError *current = nullptr; // the message shown
    int count = 0;                 // number of messages read
    int otherFiles = 0;            // of them, those for other files
};
extern BuildErrorList errorList;

// Reads one line of the build error file (parseErrorLine) into error (line, column,
// heading, message) and, for an error line, name (the file it names). An undecided
// style is decided by this line's name.
ErrorLineKind readErrorLine(const std::string &text, ErrorStyle &style, BuildError &error, std::string &name);
// What reading the build error file found.
struct BuildErrorsRead {
    int messages = 0;     // messages read: 0 when there is no file or no message in it
    std::string fileName; // the file the first message names, the file to edit
};
// Reads the build error file named by BLDERR into the list; clears buildErrorMode
// when there is no file or no message in it.
BuildErrorsRead readBuildErrors();
// Draws the window at the start of a session and, in build-error mode, the current
// error: on a new file the window goes to it, on a resumed one it stays.
void startErrorDisplay(int firstLine, int firstRow, bool resuming);
// Places the window and the cursor on the current message and shows it.
void gotoCurrentError();
// Redraws the two rows of the build error box for the current message.
void showCurrentError();
// Shift+F3 and Shift+F4: the message before or after the current one.
void previousError();
void nextError();
// Lets the messages follow a line inserted after or deleted at the current line.
void adjustErrorsForLine(LineChange change);
// Lets the messages follow count lines inserted after the current line or deleted
// as the marked block.
void adjustErrorsForBlock(LineChange change, int count);
// Lets the messages (and the other window of a split) follow count lines inserted
// or deleted from line at (0-based) on.
void adjustErrorsAt(LineChange change, int at, int count);
