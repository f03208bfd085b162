// ILink: the incremental linker of the build utility's command lines. This system's
// linker has no incremental mode, so ILink runs the full link that its quoted link
// command describes (the state it is given only shows that such a link was made).
#include "tools/adapters/adapter.h"
#include "tools/adapters/linkresp.h"

#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

static const char help[] =
    "usage: ILink [OPTIONS] \"link [OPTIONS] @RESPONSE;\" STATE\n"
    "\n"
    "The incremental linker of tandril's command lines: this system links in full, so\n"
    "ILink runs the quoted link command as Link does (Link --help: the response file),\n"
    "by $CC (cc when unset). Its options (/A, /E) and the state name are not needed.\n"
    "The exit code is the compiler's (127 when it cannot be found).\n";

int main(int argc, char **argv)
{
    if (answerHelp(argc, argv, help))
        return 0;
    for (const std::string &word : argumentWords(argc, argv)) {
        if (word.empty() || word[0] == '/')
            continue;
        Words link = procSplitCommandLine(word);
        if (!link.empty())
            link.erase(link.begin()); // "link" itself
        LinkRequest request = readLinkRequest(link);
        if (!request.unreadable.empty() || request.objects.empty()) {
            fprintf(stderr, "ILink: the link command names no objects it can read\n");
            return 1;
        }
        return replaceByWords(linkCommand(commandVariable("CC", "cc"), request, getenv("LIB")));
    }
    fprintf(stderr, "ILink: no link command given\n");
    return 1;
}
