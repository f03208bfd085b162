// Tests of the process services: command-line splitting and quoting, the command
// search, and running programs and the command processor.
#include "platform/process.h"

#include <gtest/gtest.h>

#include "tests/support/processes.h"
#include "tests/support/scratchdir.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Words = std::vector<std::string>;

TEST(CommandLine, SplitsByTheConventionalRules)
{
    struct Case {
        const char *line;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a b  c", {"a", "b", "c"}},
        {"\ta\t b ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"a b", {"a b"}},                 // an unclosed quote runs to the end
        {"a\\\"b", {"a\"b"}},               // 1 backslash + quote: literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},       // 2 backslashes + quote: one, quote groups
        {"a\\\\\\\"b", {"a\\\"b"}},         // 3: one backslash and a literal quote
        {"a\\\\\\\\\"b c\"", {"a\\\\b c"}}, // 4: two, quote groups
        {"C:\\dir\\file x\\\\y", {"C:\\dir\\file", "x\\\\y"}},
        {"trail\\", {"trail\\"}},
        {"\"a\\\\\" b", {"a\\", "b"}},
        {"/A /E \"link /Inc ...;\" STATE", {"/A", "/E", "link /Inc ...;", "STATE"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(procSplitCommandLine(c.line), c.words) << "line: " << c.line;
}

TEST(CommandLine, QuotedArgumentsComeBackUnchanged)
{
    const char *nasty[] = {"plain", "a b", "tab\there", "quo\"te", "trail\\", "trail\\\\",
                           "both \\", "\\\"", "", "  ", "\"", "a\\\\\"b", "x\\y z",
                           "\"quoted\"", "end\\\"", "\\\\server\\share dir\\"};
    for (const char *text : nasty) {
        std::string quoted = procQuoteArgument(text);
        EXPECT_EQ(procSplitCommandLine(quoted), Words{text}) << "[" << text << "] as " << quoted;
        EXPECT_EQ(procSplitCommandLine("prog " + quoted + " " + quoted + " last"),
                  (Words{"prog", text, text, "last"}))
            << "[" << text << "]";
    }
    EXPECT_EQ(procQuoteArgument("plain\\path"), "plain\\path");
    EXPECT_EQ(procQuoteArgument(""), "\"\"");
}

// A fresh directory under /tmp that is the current directory during a test, with
// PATH saved and restored.
class ProcessTest : public ::testing::Test {
protected:
    std::string root;
    DirectoryVisit visit;
    std::string savedPath;

    void SetUp() override
    {
        root = makeTestDirectory("velmar-proc");
        ASSERT_FALSE(root.empty());
        savedPath = getenv("PATH") ? getenv("PATH") : "";
        ASSERT_TRUE(enterDirectory(visit, root));
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        ASSERT_TRUE(leaveDirectory(visit));
        removeTestDirectory(root);
    }
    // Writes a shell script (executable unless told otherwise).
    void makeProgram(const std::string &path, const std::string &body = "exit 0",
                     bool executable = true)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), executable ? 0755 : 0644);
    }
    std::string readText(const std::string &path)
    {
        return readFileBytes(path);
    }
};

TEST_F(ProcessTest, CommandSearchOrder)
{
    std::string cwd = root + "/cwd";
    std::string p1 = root + "/p1";
    std::string p2 = root + "/p2";
    makeProgram(cwd + "/tool");
    makeProgram(p1 + "/TOOL.COM");
    makeProgram(p1 + "/Tool.Exe");
    makeProgram(p1 + "/x.com", "exit 0", false); // not executable
    makeProgram(p1 + "/x.exe");
    std::filesystem::create_directories(p1 + "/y.com"); // a directory
    makeProgram(p1 + "/y");
    makeProgram(p2 + "/z.EXE");
    makeProgram(p2 + "/z.com.exe");
    makeProgram(p2 + "/make");
    makeProgram(p2 + "/Make");
    makeProgram(root + "/sub/other");
    makeProgram(p2 + "/other");
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    setenv("PATH", (p1 + ":" + p2).c_str(), 1);

    struct Case {
        std::string name;
        std::string found;
    };
    const Case cases[] = {
        {"tool", cwd + "/tool"},       // the current directory comes before PATH
        {"TOOL.COM", p1 + "/TOOL.COM"}, // a name with an extension is taken as it is
        {"tool.exe", p1 + "/Tool.Exe"},
        {"x", p1 + "/x.exe"},          // only executable files count
        {"y", p1 + "/y"},              // and only regular files
        {"z", p2 + "/z.EXE"},
        {"z.com", ""},
        {"Make", p2 + "/Make"},        // exactly this case wins among several
        {"MAKE", p2 + "/Make"},        // else the lowest in byte order
        {"../sub/other", "../sub/other"},
        {root + "/sub/OTHER", root + "/sub/other"},
        {root + "/p1/other", ""},      // with a directory part only there
        {"missing", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(procFindProgram(c.name), c.found) << c.name;

    std::filesystem::remove(cwd + "/tool");
    EXPECT_EQ(procFindProgram("tool"), p1 + "/TOOL.COM"); // .COM before .EXE
    std::filesystem::remove(p1 + "/TOOL.COM");
    EXPECT_EQ(procFindProgram("Tool"), p1 + "/Tool.Exe");
}

// Sets a directory's modification time an hour back, as of one that has long been
// left alone.
void settle(const std::string &directory)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, directory.c_str(), times, 0), 0);
}

// The search keeps what it learnt of a directory left alone, and sees every change
// made to it afterwards, in any case of the name.
// The tool search: its own directories as the command search looks into them (any
// case), then PATH for the exact names only, so that `link` and `bc` are never taken
// for Link and BC.
TEST_F(ProcessTest, ToolSearchTakesOnlyExactNamesFromPath)
{
    std::string tools = root + "/tools";
    std::string adapters = root + "/adapters";
    std::string path = root + "/path";
    makeProgram(tools + "/cl");
    makeProgram(adapters + "/CL");
    makeProgram(adapters + "/Link");
    makeProgram(path + "/link");
    makeProgram(path + "/bc");
    makeProgram(path + "/cc");
    makeProgram(path + "/Make");
    makeProgram(root + "/sub/Tool");
    setenv("PATH", path.c_str(), 1);
    struct Case {
        std::string name;
        std::vector<std::string> directories;
        std::string found;
    };
    const Case cases[] = {
        {"CL", {tools, adapters}, tools + "/cl"},      // the first directory, in any case
        {"Link", {tools, adapters}, adapters + "/Link"},
        {"Link", {tools}, ""},                         // PATH's link is no Link
        {"BC", {tools}, ""},
        {"Make", {tools}, path + "/Make"},             // PATH by the exact name
        {"cc", {}, path + "/cc"},
        {"CC", {}, ""},
        {root + "/sub/TOOL", {}, root + "/sub/Tool"},  // a directory part: only there
    };
    for (const Case &c : cases)
        EXPECT_EQ(procFindTool(c.name, c.directories), c.found) << c.name << " over " << c.directories.size();
}

TEST_F(ProcessTest, CommandSearchSeesChangesOfASettledDirectory)
{
    std::string tools = root + "/tools";
    makeProgram(tools + "/first");
    makeProgram(tools + "/Late", "exit 0", false);
    settle(tools);
    settle(root);
    setenv("PATH", tools.c_str(), 1);
    EXPECT_EQ(procFindProgram("first"), tools + "/first");
    EXPECT_EQ(procFindProgram("second"), "");
    EXPECT_EQ(procFindProgram("late"), "");
    makeProgram(tools + "/SECOND.exe");
    EXPECT_EQ(procFindProgram("second"), tools + "/SECOND.exe");
    chmod((tools + "/Late").c_str(), 0755); // a permission is no change of the directory
    EXPECT_EQ(procFindProgram("late"), tools + "/Late");
    settle(tools);
    EXPECT_EQ(procFindProgram("first"), tools + "/first");
    std::filesystem::remove(tools + "/first");
    EXPECT_EQ(procFindProgram("first"), "");
    makeProgram(root + "/first"); // the current directory comes first
    EXPECT_EQ(procFindProgram("FIRST"), root + "/first");
}

TEST_F(ProcessTest, RunAndWaitGivesExitCodes)
{
    EXPECT_EQ(procRunAndWait("/bin/sh", "-c \"exit 0\"", -1), 0);
    EXPECT_EQ(procRunAndWait("sh", "-c \"exit 3\"", -1), 3);
    EXPECT_EQ(procRunAndWait("sh", "-c \"kill -9 $$\"", -1), 128 + 9);
    EXPECT_EQ(procRunAndWait("sh", "-c \"kill -TERM $$\"", -1), 128 + 15);

    testing::internal::CaptureStderr();
    EXPECT_EQ(procRunAndWait("no-such-program-here", "a b", -1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no-such-program-here: program not found\n");
}

TEST_F(ProcessTest, ArgumentsAndCapturedOutput)
{
    makeProgram(root + "/show args", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
    int fd = open("out.txt", O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(procRunAndWait(root + "/show args", "/A /E \"link /Inc ...;\" STATE", fd), 0);
    close(fd);
    EXPECT_EQ(readText("out.txt"), "[/A]\n[/E]\n[link /Inc ...;]\n[STATE]\n");
}

TEST_F(ProcessTest, CommandProcessor)
{
    std::string savedShell = getenv("SHELL") ? getenv("SHELL") : "";
    unsetenv("COMSPEC");
    setenv("SHELL", "/bin/sh", 1);
    EXPECT_EQ(procRunCommand("exit 4", -1), 4);
    setenv("COMSPEC", "/no/such/processor", 1); // gives way to SHELL
    EXPECT_EQ(procRunCommand("exit 5", -1), 5);
    setenv("COMSPEC", "sh", 1);
    EXPECT_EQ(procRunCommand("exit 6", -1), 6);
    unsetenv("COMSPEC");
    unsetenv("SHELL");
    EXPECT_EQ(procShellPath(), "/bin/sh");
    EXPECT_EQ(procRunCommand("exit 7", -1), 7);
    setenv("SHELL", savedShell.c_str(), 1);
    EXPECT_EQ(procShellPath(), savedShell.empty() ? "/bin/sh" : savedShell);

    // A shell-quoted name is one word, never expanded.
    const std::string nasty = "it's $HOME `id` \"q\" \\ * ;rm -rf x|y\ttab";
    int fd = open("out.txt", O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(procRunCommand("printf '%s|' " + procQuoteForShell(nasty) + " " + procQuoteForShell(""), fd), 0);
    close(fd);
    EXPECT_EQ(readText("out.txt"), nasty + "||");

    std::ofstream("in.txt") << "line one\nline two\n";
    int in = open("in.txt", O_RDONLY);
    fd = open("copy.txt", O_CREAT | O_TRUNC | O_WRONLY, 0644);
    EXPECT_EQ(procRunCommandWithInput("cat", in, fd), 0);
    close(in);
    close(fd);
    EXPECT_EQ(readText("copy.txt"), "line one\nline two\n");

    // Handle 2 can go elsewhere too (a print command's messages off the screen).
    fd = open("err.txt", O_CREAT | O_TRUNC | O_WRONLY, 0644);
    EXPECT_EQ(procRunCommandWithInput("echo out; echo err >&2", -1, fd, fd), 0);
    close(fd);
    EXPECT_EQ(readText("err.txt"), "out\nerr\n");
}

// Stopping a child of its own group stops all of the group, also what the child leaves
// behind when it ends on the signal: a background job of a shell ignores SIGINT, and an
// ignored signal is inherited.
TEST_F(ProcessTest, StoppingAGroupChildEndsWhatItLeftBehind)
{
    struct Case {
        int signal;
        const char *script; // starts a sleep that the signal does not end, then waits
    };
    const Case cases[] = {
        {SIGINT, "sleep 1000 & echo $! >left.pid; wait"},
        {SIGTERM, "(trap '' TERM; exec sleep 1000) & echo $! >left.pid; wait"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        std::filesystem::remove("left.pid");
        int child = procStart("/bin/sh", "-c " + procQuoteArgument(c.script), ChildSetup {-1, -1, true});
        ASSERT_GT(child, 0);
        int left = 0;
        for (int i = 0; i < 500 && left == 0; i++) {
            std::ifstream("left.pid") >> left;
            if (left == 0)
                usleep(10000);
        }
        ASSERT_GT(left, 0);
        procStopGroupChild(c.signal, 2000);
        EXPECT_TRUE(processGone(child));
        EXPECT_TRUE(waitUntilGone(left, 2000)) << "the sleep outlived its group's stop";
        if (!processGone(left))
            kill(left, SIGKILL);
    }
}

} // namespace
