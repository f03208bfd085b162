// CVPack: the debug-information packer of the build utility's command lines. This
// system's debugging information stays in the program as the compiler wrote it, so
// there is nothing to pack: it succeeds.
#include "tools/adapters/adapter.h"

static const char help[] =
    "usage: CVPack /p PROGRAM\n"
    "\n"
    "The debug-information packer of tandril's command lines: the debugging information\n"
    "(-g) stays in the program as this system's compiler wrote it, so CVPack does\n"
    "nothing and ends with 0.\n";

int main(int argc, char **argv)
{
    answerHelp(argc, argv, help);
    return 0;
}
