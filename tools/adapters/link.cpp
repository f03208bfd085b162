// Link: the linker of the build utility's command lines, run by this system's compiler
// driver ($CC, cc when unset), which links the objects the response file names into
// the program.
#include "tools/adapters/adapter.h"
#include "tools/adapters/linkresp.h"

#include <cstdio>
#include <cstdlib>

// Reads the command line and its response file into one LinkRequest, refuses a request it cannot
// link, and runs the command built from it. A plain link replaces the adapter by the compiler
// driver; an incremental one waits for it, because the state file may be made only after the link
// has succeeded.
static const char help[] =
    "usage: Link [OPTIONS] @RESPONSE;\n"
    "\n"
    "The linker of tandril's command lines, run by $CC (cc when unset). The response\n"
    "file (DOS.Lnk, OS2.Lnk, ...) answers one field a line, or separated by commas:\n"
    "  objects        main.obj util + (main.obj and main are main.o; \"+\" at a line's\n"
    "                 end goes on with the next line)\n"
    "  program        the run file, NAME.EXE is NAME (default: the first object's name)\n"
    "  map file       -Wl,-Map=NAME (NUL or empty: none)\n"
    "  libraries      m is -lm, NAME.LIB -lNAME, a path or NAME.a as given\n"
    "  definitions    ignored\n"
    "A \";\" ends the answers. LIB (directories by \";\" or \":\") gives -L for each.\n"
    "  /CO            -g\n"
    "  /Inc           also leaves PROGRAM.ilk, the state ILink looks for\n"
    "  other options  dropped (/E, /PadC:256, ...)\n"
    "The exit code is the compiler's (127 when it cannot be found).\n";

int main(int argc, char **argv)
{
    if (answerHelp(argc, argv, help))
        return 0;
    LinkRequest request = readLinkRequest(argumentWords(argc, argv));
    // Tested before the objects: an unreadable response file usually leaves them empty too, and
    // this message names the real cause.
    if (!request.unreadable.empty()) {
        fprintf(stderr, "Link: the response file %s cannot be read\n", request.unreadable.c_str());
        return 1;
    }
    if (request.objects.empty()) {
        fprintf(stderr, "Link: no object files named\n");
        return 1;
    }
    // LIB may be unset; linkCommand takes the null pointer as no directories.
    Words command = linkCommand(commandVariable("CC", "cc"), request, getenv("LIB"));
    if (!request.incremental) // nothing follows the link
        return replaceByWords(command);
    int status = runWords(command);
    if (status == 0 && request.incremental) {
        // The file is left empty, as its presence is the whole message. When it cannot be made the
        // exit code is 1, although the program itself has been linked.
        FILE *state = fopen(incrementalStateName(request).c_str(), "w");
        if (state == nullptr || fclose(state) != 0)
            return 1;
    }
    return status;
}
