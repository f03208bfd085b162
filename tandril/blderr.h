// blderr: judging a compile by the build error file: a line that holds one of the
// error markers makes the compile a failure and keeps the file for the editor's error
// navigation; a file without one is removed.
#pragma once

#include <string>

// The error markers a compiler's message line holds.
extern const char *const errorMarkers[4];

// True when `line` holds one of the error markers.
bool isErrorLine(const std::string &line);
// 1 when the build error file (BLDERR; "NUL" is the null device) holds an error line
// (the file stays), else 0 (a regular file is removed; a missing file or an unset
// BLDERR also gives 0).
int scanErrorFile();
