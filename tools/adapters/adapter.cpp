// adapter: the steps the tool adapters share: command variables, running a program by
// its exact name on PATH, extensions, listings and --help.
#include "tools/adapters/adapter.h"

#include "platform/files.h"
#include "platform/printer.h"
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

// Turns words into running programs and sources into numbered listings. A command is a word list
// whose first word is the program, often begun by commandVariable; runWords and replaceByWords
// quote the rest into one string and give the start an empty tool directory list. runWords waits,
// so its caller can go on to writeListing, while replaceByWords comes back only on failure. Both
// report a failed start as adapterToolMissing. A variable whose value splits into no words counts
// as unset.
Words commandVariable(const char *variable, const char *fallback)
{
    const char *value = getenv(variable);
    Words words = procSplitCommandLine(value != nullptr ? value : "");
    if (words.empty())
        words = procSplitCommandLine(fallback);
    return words;
}

Words argumentWords(int argc, char **argv)
{
    // With argc 0 nothing is skipped, since a range from argv + 1 to argv + 0 would run backwards.
    return Words(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// The arguments after words[0], each quoted so that it arrives unchanged.
static std::string quotedArguments(const Words &words)
{
    std::string arguments;
    for (size_t i = 1; i < words.size(); i++)
        arguments += (i > 1 ? " " : "") + procQuoteAlways(words[i]);
    return arguments;
}

// PATH only, by exact name: the current directory holds the user's sources.
static const std::vector<std::string> noToolDirectories;

int replaceByWords(const Words &words)
{
    // The return below is reached only when there is no program word or the replacement failed.
    if (!words.empty())
        procReplace(words[0], quotedArguments(words), ChildSetup {-1, -1, false, -1, &noToolDirectories});
    return adapterToolMissing;
}

int runWords(const Words &words)
{
    if (words.empty())
        return adapterToolMissing;
    // Text still buffered here would otherwise come out after the child's own output.
    fflush(stdout);
    fflush(stderr);
    int child = procStart(words[0], quotedArguments(words), ChildSetup {-1, -1, false, -1, &noToolDirectories});
    if (child < 0)
        return adapterToolMissing;
    ChildEnd end = procWait(child);
    return end.status < 0 ? adapterToolMissing : end.status;
}

std::string withExtension(const std::string &name, const std::string &extension)
{
    // Cuts by length, so the upper-case form serves for any case: "main.obj" has 8 characters,
    // less 4 for ".obj" leaves "main". Without an extension nothing is cut.
    return name.substr(0, name.size() - fileUpperExtension(name).size()) + extension;
}

bool isNullName(const std::string &name)
{
    return fileUpperName(name) == "NUL";
}

bool isPrinterName(const std::string &name)
{
    return fileUpperName(name) == "LPT1";
}

// Appends the numbered lines of one source to `out`; false when it cannot be read.
static bool listSource(const std::string &source, FILE *out)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    fprintf(out, "%s\n\n", source.c_str());
    std::string line;
    for (int number = 1; std::getline(in, line); number++)
        fprintf(out, "%6d  %s\n", number, line.c_str());
    fputs("\f", out);
    return true;
}

bool writeListing(const Words &sources, const std::string &destination)
{
    // The stream stays null for a file destination, which later decides between prnClose and
    // fclose.
    PrinterJob job {nullptr, ""};
    FILE *out = nullptr;
    if (isPrinterName(destination)) {
        if (prnOpen(job))
            out = job.stream;
    } else {
        out = fopen(destination.c_str(), "w");
    }
    if (out == nullptr) {
        fprintf(stderr, "%s: the listing cannot be written\n", destination.c_str());
        return false;
    }
    bool listed = true;
    for (const std::string &source : sources) {
        // An unreadable source only makes the result false; the sources after it are still listed.
        if (!listSource(source, out)) {
            fprintf(stderr, "%s: cannot be read for the listing\n", source.c_str());
            listed = false;
        }
    }
    // Closed before the results are combined, so a failed source cannot skip it. The result counts
    // because buffered text may fail to be written only now.
    bool written = job.stream != nullptr ? prnClose(job) : fclose(out) == 0;
    return listed && written;
}

bool answerHelp(int argc, char **argv, const char *help)
{
    if (argc != 2 || strcmp(argv[1], "--help") != 0)
        return false;
    fputs(help, stdout);
    return true;
}
