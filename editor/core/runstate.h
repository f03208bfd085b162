// runstate: the values that hold for the whole run and that modules of every layer
// read: the paste file (its name, where temporary files go, and the file this run
// last wrote there), today's date, the build error file named at start, the
// program's notice, and the flags by which a command ends the editing session or the
// program and by which the file manager knows that a text waits for Re-Edit.
// Start-up fills them; nothing here draws or decides.
#pragma once

#include <string>

#include "platform/diskfile.h"

// The kinds of editing session. A file-manager command asks for one; the top-level
// loop runs it.
enum SessionKind : int {
    noSession = -1,       // the command asks for none
    sessionNamedFile = 0, // the file named on the command line
    sessionEdit = 1,      // Edit: the selected entry of the directory list
    sessionReEdit = 2,    // Re-Edit: the file still in memory
    sessionNewFile = 3,   // New File
};

extern const char noticeLine1[];       // first line of the start-up notice
// The cut/paste buffer file: its name, in the directory of temporary files, and the
// file as this run last wrote it (unknown before).
struct PasteFile {
    std::string name;
    FileIdentity written;
};
extern PasteFile pasteFile;
extern char todayDate[9];              // "MM/DD/YY"
extern const char *buildErrorFileName; // value of BLDERR, null when not set
extern bool programExit;               // the top-level loop ends
extern bool editorExit;                // a command ended the editing session
extern bool fileInMemory;              // the table holds a file that Re-Edit can resume
