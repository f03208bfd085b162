// compopts: a compile's command line read into its request, and the command of this
// system's compiler for it.
#include "tools/adapters/compopts.h"

#include "platform/files.h"

// True when `word` starts with `prefix`.
static bool startsWith(const std::string &word, const char *prefix)
{
    // A search from the end limited to position 0 can match only at the start of the word.
    return word.rfind(prefix, 0) == 0;
}

CompileRequest readCompileRequest(const Words &words)
{
    static const char *const layoutSwitches[] = {"-Sl", "-Sp", "-St", "-Ss"};
    CompileRequest request;
    for (const std::string &word : words) {
        // The last -Fo wins, and a bare "-Fo" leaves the name empty, as if none had been given.
        if (startsWith(word, "-Fo")) {
            request.object = word.substr(3);
            continue;
        }
        if (word == "-Zs") {
            request.syntaxOnly = true;
            continue;
        }
        if (startsWith(word, "-Fs") || startsWith(word, "-Fl")) {
            request.listing = word.substr(3);
            continue;
        }
        bool layout = false;
        // Matched as prefixes, so a switch with its value attached, such as "-Sl80", is dropped
        // whole.
        for (const char *prefix : layoutSwitches)
            layout = layout || startsWith(word, prefix);
        if (layout)
            continue;
        request.passed.push_back(word);
        if (!word.empty() && word[0] != '-')
            request.sources.push_back(word);
    }
    return request;
}

std::string listingDestination(const CompileRequest &request)
{
    // Any case of the printer's name becomes "LPT1". For a file, ".LST" is added and replaces
    // nothing: "hello.c" gives "hello.c.LST".
    return isPrinterName(request.listing) ? std::string("LPT1") : request.listing + ".LST";
}

Words compileCommand(const Words &compiler, const CompileRequest &request, bool forceC)
{
    Words command = compiler;
    // The syntax check takes precedence: an object name given along with it is not used.
    if (request.syntaxOnly) {
        command.push_back("-fsyntax-only");
    } else {
        command.push_back("-c");
        if (!request.object.empty()) {
            command.push_back("-o");
            command.push_back(isNullName(request.object) ? std::string("/dev/null") : request.object + ".o");
        }
    }
    for (const std::string &word : request.passed) {
        bool source = !word.empty() && word[0] != '-';
        // The extension comes back in upper case for "a.c" and "a.C" alike, so the last character
        // of the word itself tells them apart. "-x c" holds for every file after it, hence the "-x
        // none" that returns later files to being judged by their extension.
        if (forceC && source && fileUpperExtension(word) == ".C" && word.back() == 'C') {
            command.push_back("-x");
            command.push_back("c");
            command.push_back(word);
            command.push_back("-x");
            command.push_back("none");
            continue;
        }
        command.push_back(word);
    }
    return command;
}

int runCompile(const Words &compiler, const Words &words, bool forceC)
{
    CompileRequest request = readCompileRequest(words);
    if (request.listing.empty()) // nothing follows the compile
        return replaceByWords(compileCommand(compiler, request, forceC));
    // The adapter has to outlive the compiler here to write the listing, which is made even when
    // the compile failed. The compiler's code comes first: status 2 with a failed listing gives 2,
    // status 0 with a failed listing gives 1.
    int status = runWords(compileCommand(compiler, request, forceC));
    bool listed = writeListing(request.sources, listingDestination(request));
    return status != 0 ? status : listed ? 0 : 1;
}
