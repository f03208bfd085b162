// tandril: the build utility's program logic: the eleven words, the environment, the
// file list, the build directory, and the flow from start-up to the exit code.
// Composing and running the tools belongs to compile; the queue to quesup.
#include "build/tandril.h"

#include "build/compile.h"
#include "build/quesup.h"
#include "build/sysfunc.h"
#include "editor/filemgr/dirlist.h"
#include "platform/files.h"
#include "platform/system.h"

#include <climits>
#include <cstring>

BuildOptions buildOptions;
BuildEnvironment buildEnvironment;
std::vector<std::string> fileList;

// The directory that was current before the build directory was entered.
static std::string savedDirectory;
// True while the build directory is entered.
static bool insideBuildDirectory = false;

// ---- the command line -------------------------------------------------------------

// A number the way the original conversion read it: leading blanks, an optional sign,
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

// The whole-word choices of arguments 2 to 7: the word, the argument it belongs to.
struct OptionWord {
    const char *word;
    int argument;
};
static const OptionWord optionWords[] = {
    {"SNGL", 2},   {"GRP", 2},   {"LNK", 2},       // build mode
    {"CV", 3},     {"EP", 3},                      // debugging information, packed program
    {"LINK", 4},   {"ILINK", 4}, {"LINKILINK", 4}, // link kind
    {"LST", 5},    {"LSTSUP", 5},                  // listing
    {"PRT", 6},                                    // capture to "N.PRT"
    {"TRP", 7},                                    // capture to the build error file
};

// Sets the field of one matched row of optionWords.
static void applyOptionWord(int row)
{
    BuildOptions &o = buildOptions;
    switch (row) {
    case 0: o.buildMode = singleBuild; break;
    case 1: o.buildMode = groupBuild; break;
    case 2: o.buildMode = linkOnlyBuild; break;
    case 3: o.debugInfo = true; break;
    case 4: o.packedExe = true; break;
    case 5: o.linkKind = linkFull; break;
    case 6: o.linkKind = linkIncremental; break;
    case 7: o.linkKind = linkBoth; break;
    case 8: o.listingWanted = true; break;
    case 9: o.listingWanted = o.listingToFiles = true; break;
    case 10: o.captureToPrt = true; break;
    case 11: o.trapErrors = true; break;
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
    for (int argument = 2; argument <= 7; argument++) {
        int rows = static_cast<int>(sizeof optionWords / sizeof optionWords[0]);
        for (int row = 0; row < rows; row++) {
            if (optionWords[row].argument == argument && strcmp(argv[argument], optionWords[row].word) == 0)
                applyOptionWord(row);
        }
    }
    // A program name is a file name: its extension is tested on an upper-cased copy.
    if (fileUpperName(argv[8]).find(".EXE") != std::string::npos) {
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
    const char *build = sysGetEnv("BUILD");
    e.buildDirectorySet = build != nullptr;
    e.buildDirectory = build != nullptr ? buildPathOf(build) : "";
    e.ilinkOptions = envOr("ILINK", "/PadC:256 /PadD:128");
    for (int t = 0; t < 4; t++)
        e.targetLibraries[t] = envOr(libraryVariables[t], "");
    for (int k = 0; k < kindCount; k++)
        e.languageSwitches[k] = envOr(switchVariables[k], "");
}

void readFileList()
{
    readDirectory(findFilesAttribute, true);
    fileList.clear();
    for (int i = 0; i < directoryList.listCount; i++)
        fileList.push_back(entryName(i));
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

int tandrilMain(int argc, char **argv)
{
    // 1. The exit list first, so that every ending reports to the queue.
    registerExitList();
    // 2.-7. The words; too few end the run before anything else.
    if (!parseOptions(argc, argv))
        return exitTooFewWords;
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
