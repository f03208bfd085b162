// Make: the make utility of the build utility's command lines, run by this system's
// make, which is given the make file after -f.
#include "tools/adapters/adapter.h"

static const char help[] =
    "usage: Make [NAME=VALUE ...] MAKEFILE\n"
    "\n"
    "The make utility of tandril's command lines, run by make:\n"
    "  NAME=VALUE     passed as given: a variable assignment (c_sw=..., asm_sw=...)\n"
    "  MAKEFILE       -f MAKEFILE\n"
    "  -SWITCH        passed as given\n"
    "MAKEFLAGS (-j8, ...) and the environment reach make unchanged, TRAP=ON or\n"
    "TRAP=OFF among it. The exit code is make's (127 when it cannot be found).\n";

int main(int argc, char **argv)
{
    if (answerHelp(argc, argv, help))
        return 0;
    Words command = {"make"};
    for (const std::string &word : argumentWords(argc, argv)) {
        if (word.find('=') == std::string::npos && !word.empty() && word[0] != '-')
            command.push_back("-f");
        command.push_back(word);
    }
    return replaceByWords(command);
}
