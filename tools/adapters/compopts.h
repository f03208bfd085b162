// compopts: a compiler's command line as the build utility composes it (the object
// switch, the syntax check, the listing switches, the user's own switches and the
// source), read into what it asks for and turned into the command of this system's
// compiler (cc, gfortran: they take the same -c, -o and -fsyntax-only).
#pragma once

#include "tools/adapters/adapter.h"

// What one compile's command line asks for.
struct CompileRequest {
    Words passed;         // the user's switches and the sources, in their order
    Words sources;        // of them, the words that name files
    std::string object;   // -FoNAME: the object NAME.o ("NUL": none is kept); "" not named
    bool syntaxOnly = false; // -Zs: the source is only checked
    std::string listing;  // -FsNAME, -FlNAME: NAME.LST, or LPT1 for the printer; "" none
};

// Reads the words of a compiler's command line. The listing's layout switches (-Sl,
// -Sp, -St, -Ss) have no meaning here and are dropped; any other word is passed on.
CompileRequest readCompileRequest(const Words &words);
// Where the listing goes: "LPT1" for the printer, else the listing file's name.
std::string listingDestination(const CompileRequest &request);
// The command that runs `compiler` (its words) for the request: -fsyntax-only, or -c
// with -o for a named object; then the passed words. With `forceC`, a source named
// with the extension ".C" in upper case (C++ to this system's compilers) is marked C.
Words compileCommand(const Words &compiler, const CompileRequest &request, bool forceC);
// Runs the compile of `words` with `compiler`, then writes its listing when one is
// asked for; the compiler's exit code (1 when only the listing failed).
int runCompile(const Words &compiler, const Words &words, bool forceC);
