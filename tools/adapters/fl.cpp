// FL: the FORTRAN compiler of the build utility's command lines, run by gfortran
// ($FC when set).
#include "tools/adapters/adapter.h"
#include "tools/adapters/compopts.h"

// Answers --help or hands the whole command line to runCompile, which does the translation, with
// the compiler words taken from FC.
static const char help[] =
    "usage: FL [SWITCHES] [-FoNAME | -Zs] [-FsNAME] SOURCE.FOR\n"
    "\n"
    "The FORTRAN compiler of tandril's command lines, run by $FC (gfortran when unset):\n"
    "  -FoNAME        -c -o NAME.o (-FoNUL: -c -o /dev/null, no object kept)\n"
    "  -Zs            -fsyntax-only (the source is only checked)\n"
    "  -FsNAME        a listing of the source, numbered, in NAME.LST (-FsLPT1: printed)\n"
    "  -Sl, -Sp, ...  the listing's layout: dropped\n"
    "  anything else  passed as given (the switches of FOR_SW, the source)\n"
    "A program linked by Link needs the library word gfortran in the response file.\n"
    "The exit code is the compiler's (127 when it cannot be found).\n";

int main(int argc, char **argv)
{
    if (answerHelp(argc, argv, help))
        return 0;
    // FC may hold several words, which all go ahead of the switches. The last argument is false
    // because the marking of ".C" sources as C has no place in a FORTRAN compile.
    return runCompile(commandVariable("FC", "gfortran"), argumentWords(argc, argv), false);
}
