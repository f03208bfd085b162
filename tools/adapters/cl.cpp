// CL: the C compiler of the build utility's command lines, run by this system's C
// compiler: $CC as given ("distcc gcc" and "ccache gcc" work), cc when unset.
#include "tools/adapters/adapter.h"
#include "tools/adapters/compopts.h"

static const char help[] =
    "usage: CL [SWITCHES] [-FoNAME | -Zs] [-FsNAME] SOURCE.C\n"
    "\n"
    "The C compiler of tandril's command lines, run by $CC (cc when unset; \"distcc gcc\"\n"
    "or \"ccache gcc\" as given):\n"
    "  -FoNAME        -c -o NAME.o (-FoNUL: -c -o /dev/null, no object kept)\n"
    "  -Zs            -fsyntax-only (the source is only checked)\n"
    "  -FsNAME        a listing of the source, numbered, in NAME.LST (-FsLPT1: printed)\n"
    "  -Sl, -Sp, ...  the listing's layout: dropped\n"
    "  anything else  passed as given (the switches of C_SW, the source); a source\n"
    "                 named NAME.C in upper case is compiled as C (-x c)\n"
    "The exit code is the compiler's (127 when it cannot be found).\n";

int main(int argc, char **argv)
{
    if (answerHelp(argc, argv, help))
        return 0;
    return runCompile(commandVariable("CC", "cc"), argumentWords(argc, argv), true);
}
