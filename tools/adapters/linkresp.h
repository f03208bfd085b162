// linkresp: the linker's command line and its response file, read into what the link
// asks for, and the command of this system's compiler driver that links it.
//
// The response file answers the linker's questions in order, one field each: the
// object files, the program (run file), the map file, the libraries, the module
// definitions. Fields are separated by commas or line ends; a "+" at the end of a
// line carries a field on to the next line; a ";" ends the answers (the fields not
// given take their defaults). Names within a field are separated by blanks or "+".
// Options (words starting with "/" that hold no other "/": /CO, /PadC:256) may stand
// anywhere; a word with more slashes is a path (/usr/lib/libx.a).
//
//     main.obj util.obj +
//     io.obj
//     hello
//     NUL
//     m;
#pragma once

#include "tools/adapters/adapter.h"

// What one link asks for.
struct LinkRequest {
    Words objects;        // as this system names them: "main.obj" and "main" are main.o
    std::string program;  // the run file: its name without ".EXE", default the first object's
    std::string map;      // the map file, "" for none (NUL or not given)
    Words libraries;      // "m" gives -lm, "SLIBCE.LIB" -lSLIBCE, a path or NAME.a stays itself
    bool debugInfo = false;   // /CO
    bool incremental = false; // /Inc: prepared for later incremental links
    std::string unreadable;   // a response file that could not be read, "" when none
};

// Reads the linker's command line: options, names, "@FILE" for a response file's text.
LinkRequest readLinkRequest(const Words &words);
// Reads the text of a response file (or of the command line) into `request`.
void readLinkFields(const std::string &text, LinkRequest &request);
// The command that links the request with `compiler` (its words); `libraryPath` is
// the value of LIB (directories separated by ";" or ":"), or null.
Words linkCommand(const Words &compiler, const LinkRequest &request, const char *libraryPath);
// The incremental-link state file a link with /Inc leaves: the program's name with
// ".ilk", which the build utility looks for before an incremental link.
std::string incrementalStateName(const LinkRequest &request);
