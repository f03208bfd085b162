// End-to-end builds: out/buildq and out/tandril run in a temporary source directory
// with the stand-in language tools of tests/tandril/tools in TANDRIL_TOOLS. Each case checks the
// status lines buildq prints, the exit code, and which tools ran with what.
#include "platform/process.h"
#include "platform/queue.h"

#include <gtest/gtest.h>

#include "tests/support/processes.h"
#include "tests/support/scratchdir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// One recorded call of a stand-in tool.
struct ToolCall {
    std::string tool;
    std::string cwd;
    std::string lib;  // "<unset>" when LIB was not set
    std::string trap; // likewise
    Lines args;
};

// What one run gave.
struct BuildRun {
    int exitCode;
    Lines messages; // buildq's lines "code text"
    std::string output; // everything else on standard output and standard error
};

class Builds : public ::testing::Test {
protected:
    std::string root;
    std::string source;  // the current directory of the build
    std::string control; // the stand-ins' scripts and records
    std::string queueWord;
    Lines environment;   // NAME=value settings of the run

    void SetUp() override
    {
        root = makeTestDirectory("tandril-build");
        ASSERT_FALSE(root.empty());
        source = root + "/src";
        control = root + "/control";
        fs::create_directories(source);
        fs::create_directories(control);
        static int counter = 0;
        queueWord = "\\TANDRILTEST\\Q" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    }
    void TearDown() override
    {
        removeTestDirectory(root);
    }

    void makeFiles(const Lines &names, const std::string &directory = "")
    {
        for (const std::string &name : names)
            std::ofstream(fs::path(directory.empty() ? source : directory) / name) << "text\n";
    }
    // Scripts what a stand-in prints, how long it sleeps, or its exit code.
    void script(const std::string &tool, const std::string &what, const std::string &contents)
    {
        std::ofstream(control + "/" + tool + "." + what) << contents;
    }

    // The shell command that runs `program` with `words` in the source directory, its
    // standard handles redirected by `handles`.
    std::string command(const std::string &program, const Lines &words, const std::string &handles)
    {
        std::string line = "cd " + procQuoteForShell(source) + " && exec env -u BUILD -u BLDERR -u ILINK"
                           " -u C_SW -u ASM_SW -u PAS_SW -u BAS_SW -u FOR_SW -u DOSLIB -u OS2LIB"
                           " -u OS2MTLIB -u WINLIB -u LIB -u TRAP -u COMSPEC -u CC -u FC -u AS -u MAKEFLAGS";
        line += " " + procQuoteForShell("TANDRIL_TOOLS=" + std::string(VELMAR_SOURCE_DIR) + "/tests/tandril/tools");
        line += " " + procQuoteForShell("STANDIN_DIR=" + control);
        for (const std::string &setting : environment)
            line += " " + procQuoteForShell(setting);
        line += " " + procQuoteForShell(std::string(VELMAR_BIN_DIR) + "/" + program);
        for (const std::string &word : words)
            line += " " + procQuoteForShell(word);
        return line + " " + handles;
    }

    // Standard input from /dev/null, standard output and error into `outFile`.
    static std::string collectInto(const std::string &outFile)
    {
        return "</dev/null >" + procQuoteForShell(outFile) + " 2>&1";
    }

    // Runs `program` (buildq or tandril) with the eleven words; standard input is
    // /dev/null and the output is collected, unless `handles` redirects them otherwise.
    BuildRun run(const Lines &words, const std::string &program = "buildq", std::string handles = "")
    {
        std::string outFile = root + "/run.out";
        fs::remove(outFile);
        if (handles.empty())
            handles = collectInto(outFile);
        // As a shell reports it: a program ended by a signal gives 128 + its number.
        int status = system(command(program, words, handles).c_str());
        int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        return readRun(exitCode, outFile);
    }

    // Starts `program` with the words without waiting, its output into `outFile`; its
    // process id (the shell becomes the program), a child of the test.
    int startRun(const Lines &words, const std::string &outFile, const std::string &program = "buildq")
    {
        fs::remove(outFile);
        std::string line = command(program, words, collectInto(outFile));
        return procStart("/bin/sh", "-c " + procQuoteArgument(line), ChildSetup {-1, -1, false});
    }

    // What a run wrote into `outFile`: the status lines and the rest.
    BuildRun readRun(int exitCode, const std::string &outFile)
    {
        BuildRun result {exitCode, {}, ""};
        std::ifstream in(outFile);
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() >= 2 && line[0] >= '0' && line[0] <= '6' && line[1] == ' ')
                result.messages.push_back(line);
            else
                result.output += line + "\n";
        }
        return result;
    }

    // The eleven words with the given choices, the queue word of this test and OS2.
    Lines words(const std::string &index, const std::string &mode, const std::string &debug,
                const std::string &link, const std::string &extra = "x")
    {
        return {index, mode, debug, link, "x", "x", extra, "APP.EXE", "x", queueWord, "OS2"};
    }

    std::vector<ToolCall> calls()
    {
        std::vector<ToolCall> result;
        std::ifstream in(control + "/calls.log");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("tool ", 0) == 0)
                result.push_back(ToolCall {line.substr(5), "", "", "", {}});
            else if (result.empty())
                continue;
            else if (line.rfind("cwd ", 0) == 0)
                result.back().cwd = line.substr(4);
            else if (line.rfind("LIB=", 0) == 0)
                result.back().lib = line.substr(4);
            else if (line.rfind("TRAP=", 0) == 0)
                result.back().trap = line.substr(5);
            else if (line.rfind("arg ", 0) == 0)
                result.back().args.push_back(line.substr(4));
        }
        return result;
    }
    // Waits for the sleeping stand-in `tool` to write its pid file: its process id
    // and its parent's (tandril's), 0 and 0 when it never did.
    std::pair<int, int> sleepingTool(const std::string &tool)
    {
        std::string pidFile = control + "/" + tool + ".pid";
        for (int i = 0; i < 1000 && !fs::exists(pidFile); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int toolPid = 0;
        int parentPid = 0;
        std::ifstream(pidFile) >> toolPid >> parentPid;
        return {toolPid, parentPid};
    }
    Lines toolsRun()
    {
        Lines tools;
        for (const ToolCall &call : calls())
            tools.push_back(call.tool);
        return tools;
    }
};

TEST_F(Builds, CleanSingleBuildWithFullLinkAndDebugInformation)
{
    makeFiles({"HELLO.C", "OTHER.C"});
    BuildRun r = run(words("0", "SNGL", "CV", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "3 LINK", "6 CVPACK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].tool, "CL");
    EXPECT_EQ(c[0].args, (Lines {"-FoHELLO", "HELLO.C"}));
    EXPECT_EQ(c[0].cwd, source);
    EXPECT_EQ(c[1].tool, "Link");
    EXPECT_EQ(c[1].args, (Lines {"/CO", "@OS2.Lnk;"}));
    EXPECT_EQ(c[1].lib, "<unset>");
    EXPECT_EQ(c[2].tool, "CVPack");
    EXPECT_EQ(c[2].args, (Lines {"/p", "APP.EXE"}));
}

TEST_F(Builds, WarningInTheCaptureFailsAndKeepsTheErrorFile)
{
    makeFiles({"HELLO.C"});
    std::string errorFile = control + "/build.err";
    environment = {"BLDERR=" + errorFile};
    script("CL", "out", "HELLO.C\nHELLO.C(4) : warning C4101: 'i' : unreferenced local variable\n");
    BuildRun r = run(words("0", "SNGL", "CV", "LINK", "TRP"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "5 ERROR", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(toolsRun(), Lines {"CL"});
    ASSERT_TRUE(fs::exists(errorFile));
    std::ifstream in(errorFile);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_NE(kept.str().find(": warning C4101"), std::string::npos);
    EXPECT_EQ(r.output.find("warning"), std::string::npos) << "captured output reached the screen";
}

// The capture takes standard error with standard output, in the order written: a
// compiler here writes its messages to standard error.
TEST_F(Builds, CaptureTakesStandardErrorInOrder)
{
    makeFiles({"HELLO.C"});
    std::string errorFile = control + "/build.err";
    environment = {"BLDERR=" + errorFile};
    script("CL", "out", "compiling HELLO.C\n");
    script("CL", "err", "HELLO.C:4:5: error: 'x' undeclared\n");
    script("CL", "out2", "1 error\n");
    BuildRun r = run(words("0", "SNGL", "x", "LINK", "TRP"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "5 ERROR", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readFileBytes(errorFile), "compiling HELLO.C\nHELLO.C:4:5: error: 'x' undeclared\n1 error\n");
    EXPECT_EQ(r.output.find("undeclared"), std::string::npos) << "captured output reached the screen";
    r = run({"0", "SNGL", "x", "x", "x", "PRT", "x", "x", "x", queueWord, "OS2"});
    EXPECT_EQ(readFileBytes(source + "/HELLO.PRT"), "compiling HELLO.C\nHELLO.C:4:5: error: 'x' undeclared\n1 error\n");
}

TEST_F(Builds, CleanCaptureRemovesTheErrorFileEvenWhenTheCompilerFailed)
{
    makeFiles({"HELLO.C"});
    std::string errorFile = control + "/build.err";
    std::ofstream(errorFile) << "old.c(1) : error C1: left from before\n";
    environment = {"BLDERR=" + errorFile};
    script("CL", "out", "HELLO.C\n");
    script("CL", "rc", "2"); // the capture's verdict, not the exit status, counts
    BuildRun r = run(words("0", "SNGL", "x", "LINK", "TRP"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "3 LINK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(fs::exists(errorFile));
}

// BLDERR=NUL captures into the null device: nothing is kept, no file "NUL" appears.
TEST_F(Builds, ErrorFileNulIsTheNullDevice)
{
    makeFiles({"HELLO.C"});
    environment = {"BLDERR=NUL"};
    script("CL", "out", "HELLO.C(4) : error C2: thrown away\n");
    BuildRun r = run(words("0", "SNGL", "x", "LINK", "TRP"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "3 LINK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(fs::exists(source + "/NUL"));
    EXPECT_EQ(r.output.find("thrown away"), std::string::npos);
}

// A link planted at the build error file's name is never written through: the capture
// is not set up (the compile is judged by its exit status) and the file it points to
// keeps its contents.
TEST_F(Builds, ALinkAtTheErrorFileIsNeverWrittenThrough)
{
    makeFiles({"HELLO.C"});
    std::string victim = control + "/victim";
    std::ofstream(victim) << "precious\n";
    std::string errorFile = control + "/build.err";
    fs::create_symlink(victim, errorFile);
    environment = {"BLDERR=" + errorFile};
    script("CL", "out", "HELLO.C(4) : error C2: would overwrite\n");
    script("CL", "rc", "2");
    for (const char *mode : {"SNGL", "GRP"}) {
        BuildRun r = run(words("0", mode, "x", "LINK", "TRP"));
        EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "5 ERROR", "0 DONE"})) << mode;
        EXPECT_EQ(r.exitCode, 1) << mode;
        EXPECT_NE(r.output.find("is a symbolic link; it is not written"), std::string::npos) << r.output;
        EXPECT_EQ(readFileBytes(victim), "precious\n") << mode;
        EXPECT_TRUE(fs::is_symlink(errorFile)) << mode;
    }
}

// Started with its standard handles closed, tandril still captures into the error file
// and judges by it (the capture must not take the place of a missing handle 1).
TEST_F(Builds, ClosedStandardHandlesStillCaptureAndJudge)
{
    makeFiles({"HELLO.C"});
    std::string errorFile = control + "/build.err";
    environment = {"BLDERR=" + errorFile};
    script("CL", "out", "HELLO.C(4) : error C2: caught\n");
    for (const char *handles : {">&-", "<&- >&- 2>&-"}) {
        BuildRun r = run(words("0", "SNGL", "x", "LINK", "TRP"), "tandril", handles);
        EXPECT_EQ(r.exitCode, 1) << handles;
        EXPECT_TRUE(fs::exists(errorFile)) << handles;
    }
    EXPECT_EQ(toolsRun(), (Lines {"CL", "CL"}));
}

// A compiler that cannot be started or is ended by a signal has failed, even though
// the capture holds no error line.
TEST_F(Builds, CompilerThatDidNotRunOrWasKilledFails)
{
    makeFiles({"HELLO.C"});
    environment = {"BLDERR=" + control + "/build.err"};
    const Lines trap = words("0", "SNGL", "x", "LINK", "TRP");
    const Lines prt = {"0", "SNGL", "x", "LINK", "x", "PRT", "x", "x", "x", queueWord, "OS2"};
    for (const char *signal : {"KILL", "SEGV"}) {
        script("CL", "signal", signal);
        for (const Lines &w : {trap, prt}) {
            BuildRun r = run(w);
            EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "5 ERROR", "0 DONE"})) << signal << " " << w[5];
            EXPECT_EQ(r.exitCode, 1) << signal << " " << w[5];
        }
    }
    EXPECT_EQ(toolsRun(), (Lines {"CL", "CL", "CL", "CL"}));
}

// A compiler that is nowhere fails the compile, with a message that names it, never
// DONE: the tool itself (BC, no adapter stands for it), and the adapter's compiler (cc
// for CL). This system's programs of other roles on PATH (bc, a calculator; link, which
// makes hard links) are never taken for the tools of the same names in another case.
TEST_F(Builds, MissingCompilerFailsTheCompile)
{
    makeFiles({"HELLO.BAS", "HELLO.C"});
    std::string tools = root + "/tools"; // the stand-ins without the compilers
    std::string system = root + "/system"; // what PATH holds
    fs::create_directories(tools);
    fs::create_directories(system);
    for (const fs::directory_entry &entry : fs::directory_iterator(std::string(VELMAR_SOURCE_DIR) + "/tests/tandril/tools")) {
        std::string name = entry.path().filename().string();
        if (name != "CL" && name != "BC")
            fs::create_symlink(entry.path(), tools + "/" + name);
    }
    for (const char *other : {"bc", "link", "cl"}) {
        std::ofstream(system + "/" + other) << "#!/bin/sh\necho " << other << " >>" << control << "/others.log\n";
        fs::permissions(system + "/" + other, fs::perms::owner_all);
    }
    environment = {"BLDERR=" + control + "/build.err", "TANDRIL_TOOLS=" + tools, "PATH=" + system};
    struct Case {
        const char *index;
        const char *missing;
    };
    for (const Case &c : {Case {"0", "BC: program not found"}, Case {"1", "cc: program not found"}}) {
        for (const char *trap : {"TRP", "x"}) {
            BuildRun r = run(words(c.index, "SNGL", "x", "LINK", trap));
            EXPECT_EQ(r.messages, (Lines {std::string("1 HELLO.") + (c.index[0] == '0' ? "BAS" : "C"), "5 ERROR", "0 DONE"}))
                << c.missing << " " << trap;
            EXPECT_EQ(r.exitCode, 1) << c.missing << " " << trap;
            std::string shown = r.output + readFileBytes(control + "/build.err");
            EXPECT_NE(shown.find(c.missing), std::string::npos) << trap << "\n" << shown;
        }
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(fs::exists(control + "/others.log")) << readFileBytes(control + "/others.log");
}

TEST_F(Builds, WithoutCaptureTheExitStatusIsTheVerdict)
{
    makeFiles({"HELLO.C"});
    script("CL", "out", "HELLO.C(4) : error C2: shown, not judged\n");
    BuildRun r = run(words("0", "SNGL", "x", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "3 LINK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("shown, not judged"), std::string::npos);
    script("CL", "rc", "1");
    r = run(words("0", "SNGL", "x", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "5 ERROR", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(Builds, PrtCaptureGoesToTheListingFileAndTheErrorFileIsStillJudged)
{
    makeFiles({"HELLO.C"});
    std::string errorFile = control + "/build.err";
    environment = {"BLDERR=" + errorFile};
    script("CL", "out", "compiler says hello\n");
    BuildRun r = run({"0", "SNGL", "x", "x", "x", "PRT", "x", "x", "x", queueWord, "OS2"});
    EXPECT_EQ(r.exitCode, 0);
    std::ifstream prt(source + "/HELLO.PRT");
    std::string line;
    ASSERT_TRUE(std::getline(prt, line));
    EXPECT_EQ(line, "compiler says hello");
    std::ofstream(errorFile) << "x.c(1) : error C1: stale\n";
    r = run({"0", "SNGL", "x", "x", "x", "PRT", "x", "x", "x", queueWord, "OS2"});
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "5 ERROR", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(Builds, GroupFromIndexOneCompilesTheSourcesAfterIt)
{
    makeFiles({"A.C", "B.TXT", "C.ASM", "D.PAS"});
    BuildRun r = run(words("1", "GRP", "x", "x"));
    EXPECT_EQ(r.messages, (Lines {"1 C.ASM", "1 D.PAS", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].tool, "Masm");
    EXPECT_EQ(c[0].args, Lines {"C.ASM,C;"});
    EXPECT_EQ(c[1].tool, "PL");
    EXPECT_EQ(c[1].args, (Lines {"-FoD", "D.PAS"}));
}

TEST_F(Builds, GroupStopsAtTheFirstFailedCompile)
{
    makeFiles({"A.C", "B.C", "C.C"});
    script("CL", "rc", "2");
    BuildRun r = run(words("0", "GRP", "x", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 A.C", "5 ERROR", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(toolsRun(), Lines {"CL"});
}

TEST_F(Builds, SingleBuildOfNoSourceOrOutsideTheList)
{
    makeFiles({"HELLO.C", "README.TXT"});
    for (const char *index : {"1", "2", "-1", "999"}) {
        BuildRun r = run(words(index, "SNGL", "x", "LINK"));
        EXPECT_EQ(r.messages, (Lines {"5 ERROR", "0 DONE"})) << index;
        EXPECT_EQ(r.exitCode, 1) << index;
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(Builds, NamesKeepTheirCaseBlanksAndQuotes)
{
    makeFiles({"my prog.c", "say \"hi\".pas"});
    BuildRun r = run(words("0", "GRP", "x", "x"));
    EXPECT_EQ(r.messages, (Lines {"1 my prog.c", "1 say \"hi\".pas", "0 DONE"}));
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].args, (Lines {"-Fomy prog", "my prog.c"}));
    EXPECT_EQ(c[1].args, (Lines {"-Fosay \"hi\"", "say \"hi\".pas"}));
}

// A make file (by its extension, or by one of make's own names) goes to the make
// utility, and nothing is linked after it.
TEST_F(Builds, MakeStepGetsItsSwitchTextsAndTrap)
{
    for (const char *makeFile : {"APP.MAK", "Makefile", "makefile", "GNUmakefile"}) {
        SCOPED_TRACE(makeFile);
        fs::remove_all(source);
        fs::remove(control + "/calls.log");
        fs::remove(control + "/Make.rc");
        fs::create_directories(source);
        makeFiles({makeFile, "zz.c"});
        environment = {"C_SW=-AL -Zi"};
        BuildRun r = run(words("0", "SNGL", "x", "LINK", "TRP"));
        EXPECT_EQ(r.messages, (Lines {std::string("1 ") + makeFile, "0 DONE"}));
        EXPECT_EQ(r.exitCode, 0);
        std::vector<ToolCall> c = calls();
        ASSERT_EQ(c.size(), 1u); // no link after make
        EXPECT_EQ(c[0].tool, "Make");
        EXPECT_EQ(c[0].trap, "ON");
        EXPECT_EQ(c[0].args, (Lines {"c_sw=-AL -Zi", "asm_sw=", "pas_sw=", "bas_sw=", "for_sw=", makeFile}));
        script("Make", "rc", "1");
        r = run(words("0", "SNGL", "x", "LINK"));
        EXPECT_EQ(r.messages, (Lines {std::string("1 ") + makeFile, "5 ERROR", "0 DONE"}));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(calls().back().trap, "OFF");
    }
}

TEST_F(Builds, FileListingRunsTheListingToolsAndRemovesTheirFiles)
{
    makeFiles({"HELLO.C", "HELLO.LST"});
    BuildRun r = run({"0", "SNGL", "x", "x", "LSTSUP", "x", "x", "x", "x", queueWord, "OS2"});
    EXPECT_EQ(r.messages, (Lines {"2 HELLO.C", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].args, (Lines {"-Zs", "-Sl132", "-FsHELLO", "HELLO.C"}));
    EXPECT_EQ(c[1].tool, "ListC");
    EXPECT_EQ(c[1].args, Lines {"HELLO.LST"});
    EXPECT_EQ(c[2].tool, "XRefC");
    EXPECT_EQ(c[2].args, Lines {"HELLO"});
    EXPECT_FALSE(fs::exists(source + "/HELLO.LST"));
    // A failing listing tool ends a single build with 1 and no error status.
    script("ListC", "rc", "3");
    r = run({"0", "SNGL", "x", "LINK", "LSTSUP", "x", "x", "x", "x", queueWord, "OS2"});
    EXPECT_EQ(r.messages, (Lines {"2 HELLO.C", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(Builds, LinkInTheBuildDirectoryWithLibraries)
{
    makeFiles({"HELLO.C"});
    std::string objects = root + "/obj";
    fs::create_directories(objects);
    environment = {"BUILD=" + objects + "/", "DOSLIB=/lib/dos"};
    BuildRun r = run({"0", "SNGL", "CV", "LINKILINK", "x", "x", "x", "APP.EXE", "x", queueWord, "DOS"});
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "3 LINK", "6 CVPACK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].args, (Lines {"-Fo" + objects + "/HELLO", "HELLO.C"}));
    EXPECT_EQ(c[0].lib, "<unset>");
    EXPECT_EQ(c[1].cwd, objects);
    EXPECT_EQ(c[1].lib, "/lib/dos");
    EXPECT_EQ(c[1].args, (Lines {"/Inc", "/PadC:256", "/PadD:128", "/CO", "@DOS.Lnk;"}));
    EXPECT_EQ(c[2].cwd, source);
    EXPECT_EQ(c[2].lib, "/lib/dos");
}

// An empty BUILD is as unset: objects and the link stay in the source directory.
TEST_F(Builds, EmptyBuildDirectoryIsUnset)
{
    makeFiles({"HELLO.C"});
    environment = {"BUILD="};
    BuildRun r = run(words("0", "SNGL", "x", "LINK"));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].args, (Lines {"-FoHELLO", "HELLO.C"}));
    EXPECT_EQ(c[1].cwd, source);
}

TEST_F(Builds, IncrementalLinkFindsItsStateOrRunsNothing)
{
    makeFiles({"HELLO.C"});
    BuildRun r = run(words("0", "LNK", "CV", "ILINK"));
    EXPECT_EQ(r.messages, Lines {"0 DONE"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(calls().empty());

    std::string objects = root + "/obj";
    fs::create_directories(objects);
    makeFiles({"APP.ILK", "APP.OBJ"}, objects);
    environment = {"BUILD=" + objects + "/"};
    r = run(words("0", "LNK", "CV", "ILINK"));
    EXPECT_EQ(r.messages, (Lines {"4 ILINK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<ToolCall> c = calls();
    ASSERT_EQ(c.size(), 1u); // no packing after an incremental link
    EXPECT_EQ(c[0].tool, "ILink");
    EXPECT_EQ(c[0].cwd, objects);
    EXPECT_EQ(c[0].args, (Lines {"/A", "/E", "link /Inc /PadC:256 /PadD:128\t/CO @OS2.Lnk;", "APP"}));
    script("ILink", "rc", "1");
    r = run(words("0", "LNK", "CV", "ILINK"));
    EXPECT_EQ(r.messages, (Lines {"4 ILINK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(Builds, FailedLinkOrPackerGivesTwo)
{
    makeFiles({"HELLO.C"});
    script("CVPack", "rc", "1");
    BuildRun r = run(words("0", "SNGL", "CV", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "3 LINK", "6 CVPACK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 2);
    script("Link", "rc", "4");
    r = run(words("0", "SNGL", "CV", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "3 LINK", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(Builds, TenWordsEndWithFiveAndNothingRuns)
{
    makeFiles({"HELLO.C"});
    Lines ten = words("0", "SNGL", "CV", "LINK");
    ten.pop_back();
    BuildRun r = run(ten);
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(calls().empty());
}

TEST_F(Builds, BackgroundDiscardsToolOutput)
{
    makeFiles({"HELLO.C"});
    script("CL", "out", "LOUD COMPILER\n");
    BuildRun r = run({"0", "SNGL", "x", "x", "x", "x", "x", "x", "BACKGROUND", queueWord, "OS2"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "0 DONE"}));
    EXPECT_EQ(r.output.find("LOUD"), std::string::npos);
    r = run({"0", "SNGL", "x", "x", "x", "x", "x", "x", "FORE", queueWord, "OS2"});
    EXPECT_NE(r.output.find("LOUD COMPILER"), std::string::npos);
}

// --help and --version alone answer and end with 0; no word at all, or too few, shows
// the usage and ends with 5. As one of eleven words --help is only a word (an index
// that reads as 0).
TEST_F(Builds, HelpVersionAndUsage)
{
    struct Case {
        const char *program;
        Lines words;
        int exitCode;
        const char *start; // of the output
        const char *holds;
    };
    const Case cases[] = {
        {"tandril", {"--help"}, 0, "usage: tandril INDEX MODE", "TARGET  DOS, OS2"},
        {"buildq", {"--help"}, 0, "usage: buildq [--edit-errors] INDEX MODE", "TARGET  DOS, OS2"},
        {"tandril", {"--version"}, 0, "Tandril Build Utility -- Version 2.00", ""},
        {"buildq", {"--version"}, 0, "buildq, the queue owner of the Tandril Build Utility -- Version 2.00", ""},
        {"tandril", {}, 5, "usage: tandril INDEX MODE", "tandril --help"},
        {"buildq", {}, 5, "usage: buildq [--edit-errors] INDEX MODE", "buildq --help"},
        {"tandril", {"0", "SNGL"}, 5, "tandril: eleven words are needed, 2 given\nusage: tandril", ""},
        {"buildq", {"0", "SNGL"}, 5, "tandril: eleven words are needed, 2 given\nusage: tandril", ""},
    };
    for (const Case &c : cases) {
        BuildRun r = run(c.words, c.program);
        std::string name = std::string(c.program) + " " + (c.words.empty() ? "" : c.words[0]);
        EXPECT_EQ(r.exitCode, c.exitCode) << name;
        EXPECT_EQ(r.output.rfind(c.start, 0), 0u) << name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.holds), std::string::npos) << name << "\n" << r.output;
    }
    makeFiles({"HELLO.C"});
    BuildRun r = run({"--help", "SNGL", "x", "x", "x", "x", "x", "x", "x", queueWord, "OS2"});
    EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", "0 DONE"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(toolsRun(), Lines {"CL"});
}

// In the background a tool reads the null device, in the foreground what tandril reads.
TEST_F(Builds, BackgroundToolsReadTheNullDevice)
{
    makeFiles({"HELLO.C"});
    std::ofstream(control + "/typed") << "typed text\n";
    script("CL", "readin", "");
    std::string handles = "<" + procQuoteForShell(control + "/typed") + " >" + procQuoteForShell(root + "/run.out");
    for (const char *word : {"FORE", "BACKGROUND"}) {
        BuildRun r = run({"0", "SNGL", "x", "x", "x", "x", "x", "x", word, queueWord, "OS2"}, "buildq", handles);
        EXPECT_EQ(r.exitCode, 0) << word;
        std::ifstream input(control + "/CL.input");
        std::stringstream read;
        read << input.rdbuf();
        EXPECT_EQ(read.str(), std::string(word) == "FORE" ? "typed text\n" : "") << word;
    }
}

// Without STANDIN_DIR the stand-ins keep their records in a temporary directory, never
// among the sources, so a second run builds the same file.
TEST_F(Builds, StandInsRecordOutsideTheSources)
{
    makeFiles({"hello.c"});
    std::string temporary = root + "/tmp";
    fs::create_directories(temporary);
    environment = {"STANDIN_DIR=", "TMPDIR=" + temporary};
    for (int round = 1; round <= 2; round++) {
        BuildRun r = run(words("0", "SNGL", "x", "LINK"));
        EXPECT_EQ(r.messages, (Lines {"1 hello.c", "3 LINK", "0 DONE"})) << round;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(source), fs::directory_iterator()), 1);
    std::ifstream log(temporary + "/tandril-standin/calls.log");
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_EQ(logged.str().find("tool CL"), 0u);
}

TEST_F(Builds, WithoutAQueueTheBuildKeepsItsExitCodes)
{
    makeFiles({"HELLO.C"});
    BuildRun r = run(words("0", "SNGL", "CV", "LINK"), "tandril");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(toolsRun(), (Lines {"CL", "Link", "CVPack"}));
    std::string errorFile = control + "/build.err";
    environment = {"BLDERR=" + errorFile};
    script("CL", "out", "HELLO.C(1) : error C2: no\n");
    r = run(words("0", "SNGL", "CV", "LINK", "TRP"), "tandril");
    EXPECT_EQ(r.exitCode, 1);
    r = run(words("0", "LNK", "x", "ILINK"), "tandril");
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(Builds, AFullQueueNobodyReadsNeverHangsTheBuild)
{
    makeFiles({"HELLO.C"});
    char name[256];
    ASSERT_TRUE(queuePosixName(queueWord.c_str(), name, sizeof name));
    QueueOrigin origin = queueNew;
    int queue = queueCreate(name, 1, origin);
    ASSERT_GE(queue, 0);
    ASSERT_TRUE(queueSend(name, 9, "filler"));
    BuildRun r = run(words("0", "LNK", "x", "LINK"), "tandril");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(toolsRun(), Lines {"Link"});
    queueClose(queue);
    queueRemove(name);
}

// Stopped while a tool runs, tandril passes the signal on to the tool's process group
// and sends its final word only once the tool has ended: a tool that ends on the signal
// ends at once, one that ignores it is killed.
TEST_F(Builds, StoppingABuildStopsItsToolFirst)
{
    makeFiles({"HELLO.C"});
    char name[256];
    ASSERT_TRUE(queuePosixName(queueWord.c_str(), name, sizeof name));
    QueueOrigin origin = queueNew;
    int queue = queueCreate(name, queueDefaultCapacity, origin);
    ASSERT_GE(queue, 0);
    script("CL", "sleep", "30");
    for (const char *onStop : {"finish", "ignore"}) {
        SCOPED_TRACE(onStop);
        script("CL", "onstop", onStop);
        fs::remove(control + "/CL.pid");
        fs::remove(control + "/CL.ended");
        BuildRun r {};
        std::thread build([&] { r = run(words("0", "SNGL", "x", "LINK"), "tandril"); });
        auto [toolPid, tandrilPid] = sleepingTool("CL");
        if (tandrilPid > 0)
            kill(tandrilPid, SIGTERM);
        Lines messages;
        bool endedAtFinalWord = false;
        bool goneAtFinalWord = false;
        int code = -1;
        std::string text;
        while (queueReceive(queue, 10000, code, text)) {
            messages.push_back(std::to_string(code) + " " + text);
            if (code == 0) {
                endedAtFinalWord = fs::exists(control + "/CL.ended");
                goneAtFinalWord = processGone(toolPid);
                break;
            }
        }
        build.join();
        if (toolPid > 0 && !processGone(toolPid))
            kill(toolPid, SIGKILL);
        ASSERT_GT(tandrilPid, 0);
        EXPECT_EQ(messages, (Lines {"1 HELLO.C", "0 KILLED"}));
        EXPECT_TRUE(goneAtFinalWord);
        EXPECT_EQ(endedAtFinalWord, std::string(onStop) == "finish");
        EXPECT_EQ(r.exitCode, 128 + SIGTERM);
    }
    queueClose(queue);
    queueRemove(name);
}

// The owner stopped by a signal passes it on to tandril, prints tandril's final word,
// removes its queue and then ends by the same signal.
TEST_F(Builds, StoppedOwnerPassesTheSignalOnAndRemovesItsQueue)
{
    makeFiles({"HELLO.C"});
    script("CL", "sleep", "30");
    char name[256];
    ASSERT_TRUE(queuePosixName(queueWord.c_str(), name, sizeof name));
    std::string outFile = root + "/owner.out";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(control + "/CL.pid");
        int owner = startRun(words("0", "SNGL", "x", "LINK"), outFile);
        ASSERT_GT(owner, 0);
        auto [toolPid, tandrilPid] = sleepingTool("CL");
        kill(owner, signal);
        ChildEnd end = procWait(owner);
        EXPECT_TRUE(end.signalled);
        EXPECT_EQ(end.status, 128 + signal);
        EXPECT_EQ(readRun(end.status, outFile).messages, (Lines {"1 HELLO.C", "0 KILLED"}));
        EXPECT_FALSE(queueRemove(name)) << "the queue was left behind";
        ASSERT_GT(toolPid, 0);
        EXPECT_TRUE(processGone(toolPid));
        EXPECT_TRUE(processGone(tandrilPid));
        if (!processGone(toolPid))
            kill(toolPid, SIGKILL);
    }
}

// An owner killed outright (SIGKILL: it can pass nothing on) takes the build with it:
// tandril ends as if killed, and stops its tool first.
TEST_F(Builds, KilledOwnerEndsTheBuildAndItsTool)
{
    makeFiles({"HELLO.C"});
    script("CL", "sleep", "30");
    char name[256];
    ASSERT_TRUE(queuePosixName(queueWord.c_str(), name, sizeof name));
    int owner = startRun(words("0", "SNGL", "x", "LINK"), root + "/owner.out");
    ASSERT_GT(owner, 0);
    auto [toolPid, tandrilPid] = sleepingTool("CL");
    kill(owner, SIGKILL);
    procWait(owner);
    ASSERT_GT(tandrilPid, 0);
    EXPECT_TRUE(waitUntilGone(tandrilPid, 10000)) << "tandril outlived its owner";
    EXPECT_TRUE(waitUntilGone(toolPid, 10000)) << "the tool outlived its owner";
    for (int pid : {tandrilPid, toolPid})
        if (pid > 0 && !processGone(pid))
            kill(pid, SIGKILL);
    queueRemove(name); // the killed owner could not
}

// A second owner of a queue name that a running owner holds is refused and runs
// nothing; the first keeps its queue and gets all its messages.
TEST_F(Builds, SecondOwnerOfAHeldQueueIsRefused)
{
    makeFiles({"HELLO.C"});
    script("CL", "sleep", "30");
    std::string outFile = root + "/first.out";
    int first = startRun(words("0", "SNGL", "x", "LINK"), outFile);
    ASSERT_GT(first, 0);
    int toolPid = sleepingTool("CL").first;
    ASSERT_GT(toolPid, 0);
    fs::remove(control + "/CL.sleep");
    BuildRun second = run(words("0", "SNGL", "x", "LINK"));
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.messages.empty());
    EXPECT_NE(second.output.find("is held by a running buildq"), std::string::npos) << second.output;
    EXPECT_EQ(toolsRun(), Lines {"CL"});
    kill(-toolPid, SIGKILL); // the first compile fails
    ChildEnd end = procWait(first);
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(readRun(end.status, outFile).messages, (Lines {"1 HELLO.C", "5 ERROR", "0 DONE"}));
}

// A queue that cannot be created (a name longer than the system allows) runs nothing
// and ends non-zero: a build nobody can follow would seem to have succeeded.
TEST_F(Builds, AQueueThatCannotBeCreatedRunsNothing)
{
    makeFiles({"HELLO.C"});
    Lines w = words("0", "SNGL", "x", "LINK");
    w[9] = "\\" + std::string(300, 'Q');
    BuildRun r = run(w);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.output.find("buildq: cannot create the queue"), std::string::npos) << r.output;
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(calls().empty());
}

// Ended from outside while a tool runs: the final word tells how, and tandril still
// ends by that signal.
TEST_F(Builds, EndedBySignalWhileAToolRunsSendsItsFinalWordLast)
{
    struct Case {
        int signal;
        const char *last;
    };
    const Case cases[] = {
        {SIGTERM, "0 KILLED"}, {SIGINT, "0 KILLED"}, {SIGHUP, "0 KILLED"},
        {SIGSEGV, "0 TRAP"},   {SIGABRT, "0 TRAP"},  {SIGBUS, "0 HARDERR"},
    };
    makeFiles({"HELLO.C"});
    script("CL", "sleep", "30");
    std::string pidFile = control + "/CL.pid";
    for (const Case &c : cases) {
        fs::remove(pidFile);
        BuildRun r {};
        std::thread build([&] { r = run(words("0", "SNGL", "CV", "LINK")); });
        for (int i = 0; i < 1000 && !fs::exists(pidFile); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int toolPid = 0;
        int tandrilPid = 0;
        std::ifstream(pidFile) >> toolPid >> tandrilPid;
        if (tandrilPid > 0)
            kill(tandrilPid, c.signal);
        build.join();
        if (toolPid > 0)
            kill(toolPid, SIGTERM);
        ASSERT_GT(tandrilPid, 0);
        EXPECT_EQ(r.messages, (Lines {"1 HELLO.C", c.last})) << strsignal(c.signal);
        EXPECT_EQ(r.exitCode, 128 + c.signal) << strsignal(c.signal);
    }
}

} // namespace
