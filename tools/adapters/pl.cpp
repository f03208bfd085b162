// PL: the Pascal compiler of the build utility's command lines, run by Free Pascal
// (fpc). fpc compiles a source into an object of the source's own name and leaves its
// link scripts beside it, so it works in a directory of its own and the object is
// moved to the name -Fo gives. Its messages ("HELLO.PAS(3,5) Error: ...") are passed
// on in the "HELLO.PAS(3,5):Error: ..." form that the build error file's readers know.
#include "tools/adapters/adapter.h"
#include "tools/adapters/compopts.h"

#include "platform/files.h"
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static const char help[] =
    "usage: PL [SWITCHES] [-FoNAME] [-FlNAME] SOURCE.PAS\n"
    "\n"
    "The Pascal compiler of tandril's command lines, run by fpc (-Cn: no link):\n"
    "  -FoNAME        the object NAME.o (-FoNUL: none kept)\n"
    "  -FlNAME        a listing of the source, numbered, in NAME.LST (-FlLPT1: printed)\n"
    "  anything else  passed as given (the switches of PAS_SW, the source)\n"
    "fpc's messages \"FILE(LINE,COLUMN) Error: TEXT\" come as \"FILE(LINE,COLUMN):Error: TEXT\".\n"
    "A Pascal program is linked by fpc itself, not by Link.\n"
    "The exit code is fpc's (127 when it cannot be found).\n";

// One line of fpc's output in the form of the build error file: a blank right after
// the position's ")" becomes ":".
static std::string messageLine(std::string line)
{
    size_t open = line.find('(');
    size_t close = line.find(')');
    if (open != std::string::npos && close != std::string::npos && open < close && close + 1 < line.size() &&
        line[close + 1] == ' ' && line.find(' ') > open)
        line[close + 1] = ':';
    return line;
}

// Runs fpc with its output passed on line by line in the messages' form.
static int runPassingMessages(const Words &command)
{
    int readEnd = -1;
    int writeEnd = -1;
    if (!procOpenPipe(readEnd, writeEnd))
        return runWords(command);
    std::string arguments;
    for (size_t i = 1; i < command.size(); i++)
        arguments += (i > 1 ? " " : "") + procQuoteAlways(command[i]);
    static const std::vector<std::string> noToolDirectories;
    int child = procStart(command[0], arguments, ChildSetup {-1, writeEnd, false, writeEnd, &noToolDirectories});
    close(writeEnd);
    FILE *output = fdopen(readEnd, "r");
    char *line = nullptr;
    size_t room = 0;
    ssize_t length;
    while (output != nullptr && (length = getline(&line, &room, output)) > 0)
        fputs(messageLine(std::string(line, static_cast<size_t>(length))).c_str(), stdout);
    free(line);
    if (output != nullptr)
        fclose(output);
    fflush(stdout);
    if (child < 0)
        return adapterToolMissing;
    ChildEnd end = procWait(child);
    return end.status < 0 ? adapterToolMissing : end.status;
}

// Removes the working directory and what fpc left in it.
static void removeWorkDirectory(const std::string &directory)
{
    Words names;
    dirReadNames(directory, names);
    for (const std::string &name : names)
        fileDelete(fileJoinPath(directory, name));
    dirRemove(directory);
}

int main(int argc, char **argv)
{
    if (answerHelp(argc, argv, help))
        return 0;
    CompileRequest request = readCompileRequest(argumentWords(argc, argv));
    // Beside the object, so that it is moved, never copied across file systems.
    std::string objectDirectory = request.object.substr(0, request.object.rfind('/') + 1);
    std::string pattern = (objectDirectory.empty() ? std::string("./") : objectDirectory) + ".tandril-pl-XXXXXX";
    if (isNullName(request.object) || mkdtemp(pattern.data()) == nullptr) {
        pattern = fileTempDirectory() + "tandril-pl-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            fprintf(stderr, "PL: no working directory for fpc\n");
            return 1;
        }
    }
    std::string work = pattern;
    Words command = {"fpc", "-Cn", "-FU" + work, "-FE" + work};
    command.insert(command.end(), request.passed.begin(), request.passed.end());
    int status = runPassingMessages(command);
    if (status == 0 && !isNullName(request.object) && !request.sources.empty()) {
        std::string source = request.sources.front();
        std::string made = fileJoinPath(work, withExtension(source.substr(source.rfind('/') + 1), ".o"));
        std::string object = (request.object.empty() ? withExtension(source, "") : request.object) + ".o";
        fileDelete(object);
        if (fileRename(made, object) != fileOk) {
            fprintf(stderr, "PL: the object %s cannot be made\n", object.c_str());
            status = 1;
        }
    }
    removeWorkDirectory(work);
    if (!request.listing.empty() && !writeListing(request.sources, listingDestination(request)) && status == 0)
        status = 1;
    return status;
}
