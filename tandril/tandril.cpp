// tandril: the build utility's program logic: the eleven words, the environment, the
// file list, the build directory, and the flow from start-up to the exit code.
// Composing and running the tools belongs to compile; the queue to quesup.
#include "tandril/tandril.h"

#include "tandril/compile.h"
#include "tandril/quesup.h"
#include "tandril/sysfunc.h"
#include "shared/namelist.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

BuildOptions buildOptions;
BuildEnvironment buildEnvironment;
std::vector<std::string> fileList;

// The directory that was current before the build directory was entered.
static std::string savedDirectory;
// True while the build directory is entered.
static bool insideBuildDirectory = false;

// ---- the command line -------------------------------------------------------------

// A number the way the editor reads one too: leading blanks, an optional sign,
// the digits up to the first other character. Values beyond the int range stay at its
// ends (they name no file either way).
static int wordNumber(const char *word)
{
    while (*word == ' ' || *word == '\t')
        word++;
    bool negative = *word == '-';
    if (*word == '-' || *word == '+')
        word++;
    long long value = 0;
    for (; *word >= '0' && *word <= '9'; word++) {
        value = value * 10 + (*word - '0');
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// What a whole-word choice of arguments 2 to 7 sets.
enum OptionAction {
    setSingle, setGroup, setLinkOnly, setDebugInfo, setPackedExe, setLinkFull,
    setLinkIncremental, setLinkBoth, setListing, setListingToFiles, setCapturePrt, setTrapErrors,
};

// The whole-word choices: the word, the argument it belongs to, what it sets.
struct OptionWord {
    const char *word;
    int argument;
    OptionAction action;
};
static const OptionWord optionWords[] = {
    {"SNGL", 2, setSingle},         {"GRP", 2, setGroup},                 {"LNK", 2, setLinkOnly},
    {"CV", 3, setDebugInfo},        {"EP", 3, setPackedExe},
    {"LINK", 4, setLinkFull},       {"ILINK", 4, setLinkIncremental},     {"LINKILINK", 4, setLinkBoth},
    {"LST", 5, setListing},         {"LSTSUP", 5, setListingToFiles},
    {"PRT", 6, setCapturePrt},
    {"TRP", 7, setTrapErrors},
};

static void applyOptionWord(OptionAction action)
{
    BuildOptions &o = buildOptions;
    switch (action) {
    case setSingle: o.buildMode = singleBuild; break;
    case setGroup: o.buildMode = groupBuild; break;
    case setLinkOnly: o.buildMode = linkOnlyBuild; break;
    case setDebugInfo: o.debugInfo = true; break;
    case setPackedExe: o.packedExe = true; break;
    case setLinkFull: o.linkKind = linkFull; break;
    case setLinkIncremental: o.linkKind = linkIncremental; break;
    case setLinkBoth: o.linkKind = linkBoth; break;
    case setListing: o.listingWanted = true; break;
    case setListingToFiles: o.listingWanted = o.listingToFiles = true; break;
    case setCapturePrt: o.captureToPrt = true; break;
    case setTrapErrors: o.trapErrors = true; break;
    }
}

// The target named by argument 11, by containment in this order; OS2 when none.
static int targetOf(const char *word)
{
    if (strstr(word, "DOS") != nullptr)
        return targetDos;
    if (strstr(word, "OS2MT") != nullptr)
        return targetOs2Mt;
    if (strstr(word, "OS2") != nullptr)
        return targetOs2;
    if (strstr(word, "WIN") != nullptr)
        return targetWin;
    return targetOs2;
}

bool parseOptions(int argc, const char *const *argv)
{
    buildOptions = BuildOptions {0, singleBuild, false, false, linkNone, false, false,
                                 false, false, false, "", false, "", targetOs2};
    if (argc < 12)
        return false;
    BuildOptions &o = buildOptions;
    o.selectionIndex = wordNumber(argv[1]);
    // Arguments 2 to 7: whole words, case-sensitive; any other word sets nothing.
    for (const OptionWord &choice : optionWords) {
        if (strcmp(argv[choice.argument], choice.word) == 0)
            applyOptionWord(choice.action);
    }
    // A program name is a file name: its extension is tested, in any case.
    if (fileUpperExtension(argv[8]) == ".EXE") {
        o.exeNamed = true;
        o.exeName = argv[8];
    }
    o.background = strstr(argv[9], "BACK") != nullptr;
    o.queueName = argv[10];
    o.target = targetOf(argv[11]);
    return true;
}

// ---- the environment ----------------------------------------------------------------

// A variable's value, or `fallback` when it is unset.
static const char *envOr(const char *name, const char *fallback)
{
    const char *value = sysGetEnv(name);
    return value != nullptr ? value : fallback;
}

// BUILD as a path here: a leading drive letter ("D:") stands for that drive's
// directory; the path always ends with "/" so that it can prefix object names.
static std::string buildPathOf(const char *value)
{
    std::string path = value;
    if (path.size() >= 2 && path[1] == ':') {
        std::string root = driveRoot(path[0]);
        if (!root.empty())
            path = fileJoinPath(root, path.substr(2));
    }
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

void readBuildEnvironment()
{
    static const char *const libraryVariables[4] = {"DOSLIB", "OS2LIB", "OS2MTLIB", "WINLIB"};
    static const char *const switchVariables[kindCount] = {"ASM_SW", "C_SW", "PAS_SW", "BAS_SW", "FOR_SW"};
    BuildEnvironment &e = buildEnvironment;
    e.errorFileName = sysGetEnv("BLDERR");
    // An empty BUILD names no directory: it is as unset, never the root.
    const char *build = sysGetEnv("BUILD");
    e.buildDirectorySet = build != nullptr && build[0] != '\0';
    e.buildDirectory = e.buildDirectorySet ? buildPathOf(build) : "";
    e.ilinkOptions = envOr("ILINK", "/PadC:256 /PadD:128");
    for (int t = 0; t < 4; t++)
        e.targetLibraries[t] = envOr(libraryVariables[t], "");
    for (int k = 0; k < kindCount; k++)
        e.languageSwitches[k] = envOr(switchVariables[k], "");
}

void readFileList()
{
    fileList = sortedNameList(findNames(".", findFilesAttribute));
}

// ---- the build directory ------------------------------------------------------------

void enterBuildDirectory()
{
    if (!buildEnvironment.buildDirectorySet)
        return;
    savedDirectory = dirCurrent();
    insideBuildDirectory = true;
    dirChange(buildEnvironment.buildDirectory);
}

void leaveBuildDirectory()
{
    if (!insideBuildDirectory)
        return;
    insideBuildDirectory = false;
    dirChange(savedDirectory);
}

// ---- the program ----------------------------------------------------------------------

static const char *const usageLines =
    "usage: tandril INDEX MODE DEBUG LINK LIST PRT TRP EXE BACK QUEUE TARGET\n"
    "       tandril --help | --version\n";
static const char *const usageText =
    "\n"
    "Builds one program from the current directory: compiles, links and packs it with\n"
    "the language tools and reports each step to the status queue QUEUE. buildq owns\n"
    "such a queue and runs a build by hand.\n"
    "\n";

// "--help" and "--version" count only as the one and only argument, so that no word
// changes meaning. True when one of them was answered.
static bool answerInformationSwitch(int argc, char **argv)
{
    if (argc != 2)
        return false;
    if (strcmp(argv[1], "--version") == 0) {
        printf("Tandril Build Utility -- %s\n", buildVersionText);
        return true;
    }
    if (strcmp(argv[1], "--help") != 0)
        return false;
    printf("%s%s%s", usageLines, usageText, buildWordsHelp);
    return true;
}

// Too few words: the usage on standard error (nothing reaches the queue, whose name
// is one of the words).
static void reportTooFewWords(int argc)
{
    if (argc > 1)
        fprintf(stderr, "tandril: eleven words are needed, %d given\n", argc - 1);
    fprintf(stderr, "%s(tandril --help lists the words)\n", usageLines);
}

int tandrilMain(int argc, char **argv)
{
    // Standard handles that the caller left closed are opened on the null device
    // before any file is opened, so that a capture file never becomes handle 1.
    procOpenStandardHandles();
    if (answerInformationSwitch(argc, argv))
        return exitSuccess;
    // 1. The exit list, so that every ending reports to the queue. A run whose owner
    // has gone (killed, it could not stop the build) stops as if killed, tool and all.
    registerExitList();
    procEndWithParent(SIGTERM);
    // 2.-7. The words; too few end the run before anything else.
    if (!parseOptions(argc, argv)) {
        reportTooFewWords(argc);
        return exitTooFewWords;
    }
    // 8. The environment, 9. the file list, 10. the queue.
    readBuildEnvironment();
    readFileList();
    setStatusQueue(buildOptions.queueName);
    // 11. Background runs keep quiet; others start on a clear screen.
    if (buildOptions.background)
        silenceOutput();
    else
        sysClearConsole();
    // 12. One link, or one build.
    if (buildOptions.buildMode == linkOnlyBuild)
        return linkStep();
    return buildStep();
}
