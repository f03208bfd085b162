// tandril: the build utility's program logic: the eleven words of the command line,
// the environment, the file list of the current directory, the build directory and
// the overall flow from start-up to the exit code.
#pragma once

#include <string>
#include <vector>

// What argument 2 asks for.
enum BuildMode { singleBuild, groupBuild, linkOnlyBuild };

// Link kinds of argument 4.
const int linkNone = 0;
const int linkFull = 1;        // "LINK"
const int linkIncremental = 2; // "ILINK"
const int linkBoth = 3;        // "LINKILINK": full link prepared for later incremental links

// Targets of argument 11, also the index of their library variable and response file.
const int targetDos = 0;
const int targetOs2 = 1;
const int targetOs2Mt = 2;
const int targetWin = 3;

// Exit codes of the program.
const int exitSuccess = 0;
const int exitCompileFailed = 1;
const int exitLinkFailed = 2;
const int exitTooFewWords = 5;

// The command line, read once (all flags start false).
struct BuildOptions {
    int selectionIndex;   // index into fileList of the file (or make file) to build
    BuildMode buildMode;  // "SNGL", "GRP", "LNK"; any other word builds one file
    bool debugInfo;       // "CV": link with debugging information, then pack it
    bool packedExe;       // "EP": link with "/E "
    int linkKind;         // linkNone .. linkBoth
    bool listingWanted;   // "LST" or "LSTSUP"
    bool listingToFiles;  // "LSTSUP"
    bool captureToPrt;    // "PRT": compiler output into "N.PRT"
    bool trapErrors;      // "TRP": compiler output into the build error file
    bool exeNamed;        // argument 8 contains ".EXE"
    std::string exeName;  // argument 8 when exeNamed
    bool background;      // argument 9 contains "BACK"
    std::string queueName; // argument 10, as given
    int target;           // targetDos .. targetWin
};

// Language kinds, also the index of their switches variable.
const int kindAssembler = 0;
const int kindC = 1;
const int kindPascal = 2;
const int kindBasic = 3;
const int kindFortran = 4;
const int kindCount = 5;

// The environment, read once. The texts point into the environment itself.
struct BuildEnvironment {
    const char *errorFileName;            // BLDERR, null when unset
    bool buildDirectorySet;               // BUILD is set and not empty
    std::string buildDirectory;           // BUILD as a path of this system, ending with "/"
    const char *ilinkOptions;             // ILINK, default "/PadC:256 /PadD:128"
    const char *targetLibraries[4];       // DOSLIB, OS2LIB, OS2MTLIB, WINLIB ("" when unset)
    const char *languageSwitches[kindCount]; // ASM_SW, C_SW, PAS_SW, BAS_SW, FOR_SW ("" when unset)
};

// The version both programs print with --version, after their names.
inline constexpr const char *buildVersionText = "Version 2.00";

// What the eleven words are, for the help of tandril and of its queue owner buildq.
inline constexpr const char *buildWordsHelp =
    "  INDEX   the file to build: its index (from 0) in the sorted list of the plain\n"
    "          files of the current directory\n"
    "  MODE    SNGL that file, GRP that file and every one after it, LNK link only\n"
    "  DEBUG   CV link with debugging information and pack it, EP a packed program\n"
    "  LINK    LINK, ILINK or LINKILINK (any other word: no link)\n"
    "  LIST    LST listing to the printer, LSTSUP listing files\n"
    "  PRT     PRT: compiler output into NAME.PRT\n"
    "  TRP     TRP: compiler output into the build error file BLDERR, judged by it\n"
    "  EXE     the program name (NAME.EXE), packed after a link with CV\n"
    "  BACK    a word containing BACK discards the tools' output\n"
    "  QUEUE   the name of the status queue\n"
    "  TARGET  DOS, OS2, OS2MT or WIN (libraries and link response file; else OS2)\n"
    "\n"
    "The words are case-sensitive; a word that does not apply takes any placeholder.\n"
    "Exit codes: 0 success, 1 a compile or make failed, 2 the link failed, 5 too few\n"
    "words. The environment and the language tools are described in README.md of the\n"
    "sources, \"Running a build by hand\" and \"Building with gcc\".\n";

// The options of this run.
extern BuildOptions buildOptions;
// The environment of this run.
extern BuildEnvironment buildEnvironment;
// The plain files of the current directory in the file manager's sorted order.
extern std::vector<std::string> fileList;

// Reads the words after the program name (argv[1..argc-1]) into buildOptions; false
// (and buildOptions reset) when there are fewer than eleven.
bool parseOptions(int argc, const char *const *argv);
// Reads BuildEnvironment from the environment.
void readBuildEnvironment();
// Reads fileList from the current directory's files, sorted as the file manager's
// list sorts them (namelist).
void readFileList();
// Changes into the build directory for linking (nothing when BUILD is unset or it
// cannot be entered).
void enterBuildDirectory();
// Changes back to the directory that was current before enterBuildDirectory.
void leaveBuildDirectory();
// The program: start-up, one build or link, the exit code.
int tandrilMain(int argc, char **argv);
