// scratchdir: the temporary directories of the tests: a fresh directory under /tmp
// for one test (its path resolved, so it compares with what getcwd reports), its
// removal, making it the current directory for the length of the test, and whole
// files read and written in them.
#pragma once

#include <string>

// Makes /tmp/<prefix>-XXXXXX and returns its resolved path; "" when it failed.
std::string makeTestDirectory(const char *prefix);
// Removes the directory and everything in it (nothing for "").
void removeTestDirectory(const std::string &path);

// The current directory a test left, to go back to.
struct DirectoryVisit {
    std::string previous;
};
// Makes path the current directory, remembering the one before; false on failure.
bool enterDirectory(DirectoryVisit &visit, const std::string &path);
// Goes back to the directory the visit left; false on failure.
bool leaveDirectory(const DirectoryVisit &visit);

// The whole file, byte for byte ("" when it cannot be read); what it holds so far when
// another process is still writing it.
std::string readFileBytes(const std::string &path);
// Writes the file anew with exactly these bytes.
void writeFileBytes(const std::string &path, const std::string &bytes);
