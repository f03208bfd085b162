// filetype: the kinds of file by name: the profile of each type of program source
// (by its extension, or a whole name such as "Makefile"), the names of programs,
// which are never edited, the search for the editor's own files (profiles and the
// help file), and the choice of a text's settings: its type's profile, else its own
// settings block.
#pragma once

#include <cstdio>
#include <string>

#include "editor/core/fileio.h"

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
// Where the settings of a text came from.
enum ProfileSource : int {
    ownSettings = 0,    // its type has no profile: the settings block after its text, if any
    profileLoaded = 1,  // its type's profile
    profileMissing = 2, // its type's profile is nowhere to be found: the settings stay
    profileRefused = 3, // its type's profile was found but could not be opened
};
// What choosing a text's settings came to.
struct ProfileChoice {
    ProfileSource source = ownSettings;
    std::string path;           // the profile found, for profileRefused
    ReadError error = readDone; // why it was not opened, for profileRefused
};
// Chooses the settings of the named file just read from text (what loadLines read
// of it in `loaded`; text may be null for a new file) into settings: its type's
// profile when it has one, else the settings block after the text.
ProfileChoice loadProfileFor(const std::string &name, FILE *text, const LoadResult &loaded, EditorSettings &settings);
