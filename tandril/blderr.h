// blderr: judging a compile by the build error file: a line that holds one of the
// error markers makes the compile a failure and keeps the file for the editor's error
// navigation; a file without one is removed.
#pragma once

#include <cstddef>
#include <string_view>

// The error markers a compiler's message line holds.
extern const char *const errorMarkers[4];
// Bytes the scan reads at a time: it holds no more of the file than this and the
// short tail of the line before it, however long a line is.
const size_t errorScanChunk = 65536;

// True when `text` (a line or a piece of one) holds one of the error markers.
bool holdsErrorMarker(std::string_view text);
// 1 when the build error file (BLDERR; "NUL" is the null device) holds an error line
// (the file stays), else 0 (a regular file is removed; a missing file, a symbolic
// link at the name or an unset BLDERR also gives 0, and a link stays).
int scanErrorFile();
