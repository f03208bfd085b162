// blderr: judging a compile by the build error file: a line that holds one of the
// error markers (errline) makes the compile a failure and keeps the file for the
// editor's error navigation; a file without one is removed.
#pragma once

#include <cstddef>

// Bytes the scan reads at a time: it holds no more of the file than this and the
// short tail of the line before it, however long a line is.
const size_t errorScanChunk = 65536;

// 1 when the build error file (BLDERR; "NUL" is the null device) holds an error line
// (the file stays), else 0 (a regular file is removed; a missing file, a symbolic
// link at the name or an unset BLDERR also gives 0, and a link stays).
int scanErrorFile();
