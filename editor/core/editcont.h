// editcont: editing sessions: the reset for a new file, the refusal of program
// files and of what is no regular file, reading the file (or starting a new one for
// a name given on the command line that no file has yet), the choice of its
// settings (the profile of its type or its own settings block), the search for
// profiles, and the screen set-up that the first session does when the program has
// not yet done it.
#pragma once

#include <string>

// The kinds of editing session.
enum SessionKind : int {
    sessionNamedFile = 0, // the file named on the command line
    sessionEdit = 1,      // Edit: the selected entry of the directory list
    sessionReEdit = 2,    // Re-Edit: the file still in memory
    sessionNewFile = 3,   // New File
};

// One row of the file-type table: an extension or a whole file name (upper case),
// and the profile of the files it names.
struct FileType {
    const char *text;    // ".C" (an extension) or "MAKEFILE" (a whole name)
    const char *profile; // the profile file
};

extern const char newFileName[]; // "NewFile.Doc"
extern bool fileInMemory;        // the table holds a file that Re-Edit can resume

// Runs one editing session; true when the command loop ran.
bool editSession(int kind);
// Resets the editor for a new file.
void startSession();
// What opening a name that no file has yet does.
enum MissingFile : int {
    missingNotFound = 0,      // "File Not Found" (Edit: the listed file has gone)
    missingStartsNewFile = 1, // an empty text of that name, when its directory exists
};
// Reads win.fileName into the table; true when it was read (or a new file started).
// Only a regular file is read; a directory or any other kind of file is refused at
// once with its own message.
bool openFile(MissingFile missing = missingNotFound);
// Chooses the settings of the file just read; true when a profile was loaded.
bool loadProfileFor(long consumed);
// The profile file for a name, null when its type has none.
const char *profileFor(const std::string &name);
// True for a name whose extension is ".EXE" or ".COM" (any case): a program, which
// is never edited, and which Run Program starts by its base name.
bool namesProgram(const std::string &name);
// The first existing file of that name in the editor directory, the current
// directory, the PATH directories and the program's installed data directories;
// false when there is none. Profiles and the help file are found this way.
bool findFile(const std::string &name, std::string &path);
// Sets the screen up if still pending, then shows the message unless it is noMessage.
void setUpAndReport(int messageNumber);
