// filetype: the kinds of file by name: the profile of each type of program source
// (by its extension, or a whole name such as "Makefile"), the names of programs,
// which are never edited, the search for the editor's own files (profiles and the
// help file), and the choice of a text's settings: its type's profile, else its own
// settings block.
#pragma once

#include <string>

// One row of the file-type table: an extension or a whole file name (upper case),
// and the profile of the files it names.
struct FileType {
    const char *text;    // ".C" (an extension) or "MAKEFILE" (a whole name)
    const char *profile; // the profile file
};

// The profile file for a name, null when its type has none.
const char *profileFor(const std::string &name);
// True for a name whose extension is ".EXE" or ".COM" (any case): a program, which
// is never edited, and which Run Program starts by its base name.
bool namesProgram(const std::string &name);
// The first existing file of that name in the editor directory, the current
// directory, the PATH directories and the program's installed data directories;
// false when there is none. Profiles and the help file are found this way.
bool findFile(const std::string &name, std::string &path);
// Chooses the settings of the file just read (consumed: the bytes of its text, read
// from editFile): its type's profile when it has one, else the settings block after
// the text. True when a profile was loaded.
bool loadProfileFor(long consumed);
