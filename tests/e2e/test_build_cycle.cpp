// The build cycle across the two programs in a real terminal: buildq runs TANDRIL,
// whose trapped compile fails and leaves the build error file, then starts
// `velmar -ERR` at the first message; the messages of a real gcc run read the same
// way. Shift+F4 steps, a deleted line shows "Line Deleted", and buildq ends with
// TANDRIL's exit code once the editor has ended. buildq's status line on a terminal
// is rewritten in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string binaries = std::string(VELMAR_BIN_DIR);
const std::string tools = std::string(VELMAR_SOURCE_DIR) + "/tests/tandril/tools";

struct BuildCycle : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-e2e-build");
        ASSERT_FALSE(directory.empty());
        ASSERT_EQ(mkdir((directory + "/standin").c_str(), 0700), 0);
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(directory);
    }
    void writeSource(const std::string &name, const std::string &text) { writeFileBytes(directory + "/" + name, text); }
    std::vector<std::string> environment()
    {
        return {"TANDRIL_TOOLS=" + tools, "STANDIN_DIR=" + directory + "/standin",
                "BLDERR=" + directory + "/build.err", "XDG_CONFIG_HOME=" + directory + "/.config"};
    }
    // The command with the settings of environment() before it (the shell of the
    // session keeps its own PATH otherwise).
    std::string withEnvironment(const std::string &command)
    {
        std::string line = "env";
        for (const std::string &setting : environment())
            line += " '" + setting + "'";
        return line + " " + command;
    }
    std::string queueWord() { return "\\QUEUES\\E2E" + std::to_string(getpid()); }
    void expectRow(int row, const std::string &start, const char *what)
    {
        EXPECT_EQ(tmuxRow(session, row).rfind(start, 0), 0u) << what << "\n" << tmuxCapture(session);
    }
};

TEST_F(BuildCycle, AFailedTrappedCompileOpensTheEditorAtTheFirstMessage)
{
    std::string source;
    for (int i = 1; i <= 30; i++)
        source += "line " + std::to_string(i) + "\n";
    writeSource("hello.c", source);
    writeFileBytes(directory + "/standin/CL.out", "hello.c(7) : error C2065: 'x' : undefined\n"
                                                   "hello.c(12) : error C2143: syntax error : missing ';'\n");
    std::string command = binaries + "/buildq --edit-errors 0 SNGL x LINK x x TRP HELLO.EXE FORE '" + queueWord() + "' OS2";
    ASSERT_TRUE(tmuxStart(session, withEnvironment(command), {}, directory));
    ASSERT_TRUE(tmuxWaitFor(session, "(1 of 2)", 10000)) << tmuxCapture(session);
    expectRow(5, "line 7 ", "the first message's line on the window's third row");
    expectRow(22, "\u2551   error C2065:", "the box below the window");
    expectRow(23, "\u2551   'x' : undefined", "its message");

    tmuxSendKeys(session, "S-F4");
    ASSERT_TRUE(tmuxWaitFor(session, "(2 of 2)")) << tmuxCapture(session);
    expectRow(5, "line 12 ", "Shift+F4: the second message's line");
    tmuxSendKeys(session, "F6");
    ASSERT_TRUE(tmuxWaitFor(session, "Last Line:   29")) << tmuxCapture(session);
    tmuxSendKeys(session, "S-F3");
    ASSERT_TRUE(tmuxWaitFor(session, "(1 of 2)")) << tmuxCapture(session);
    tmuxSendKeys(session, "S-F4");
    ASSERT_TRUE(tmuxWaitFor(session, "Line Deleted")) << tmuxCapture(session);
    EXPECT_NE(tmuxCapture(session).find("(2 of 2)"), std::string::npos);

    tmuxSendKeys(session, "C-F3"); // leave without saving, then the file manager
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape"); // the deleted line would be lost: asked, and let go
    ASSERT_TRUE(tmuxWaitFor(session, "Save Changes to hello.c? (y/n)")) << tmuxCapture(session);
    tmuxSendKeys(session, "n");
    tmuxSendKeys(session, "Enter");
    EXPECT_EQ(tmuxWaitExit(session, 8000), 1) << "buildq ends with tandril's exit code\n" << tmuxCapture(session);
}

TEST_F(BuildCycle, GccMessagesCapturedInTheBuildErrorFileAreSteppedThrough)
{
    if (system("command -v gcc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no gcc";
    writeSource("two.c", "int main(void)\n"
                         "{\n"
                         "    int a = missing;\n"
                         "    return a\n"
                         "}\n");
    std::string compile = "cd '" + directory + "' && gcc -fno-diagnostics-color -c two.c -o two.o >build.err 2>&1";
    ASSERT_NE(system(compile.c_str()), 0) << "the file has two faults";
    ASSERT_TRUE(tmuxStart(session, withEnvironment(binaries + "/velmar -ERR"), {}, directory));
    ASSERT_TRUE(tmuxWaitFor(session, "(1 of 2)", 8000)) << tmuxCapture(session) << readFileBytes(directory + "/build.err");
    expectRow(22, "\u2551   error:", "gcc's heading");
    EXPECT_NE(tmuxRow(session, 23).find("missing"), std::string::npos) << tmuxCapture(session);
    EXPECT_NE(tmuxCapture(session).find("Current Line:    3"), std::string::npos) << tmuxCapture(session);
    tmuxSendKeys(session, "S-F4");
    ASSERT_TRUE(tmuxWaitFor(session, "(2 of 2)")) << tmuxCapture(session);
    EXPECT_NE(tmuxRow(session, 23).find("expected ';'"), std::string::npos) << tmuxCapture(session);
    EXPECT_NE(tmuxCapture(session).find("Current Line:    4"), std::string::npos) << tmuxCapture(session);
}

// The whole cycle with the real compiler: buildq --edit-errors runs the CL adapter
// over gcc, whose messages the capture takes, and the editor opens at the first one's
// line and column; the editor's end ends buildq with 1.
TEST_F(BuildCycle, AGccErrorThroughBuildqOpensTheEditorAtItsLineAndColumn)
{
    if (system("command -v gcc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no gcc";
    writeSource("two.c", "int main(void)\n"
                         "{\n"
                         "    int a = missing;\n"
                         "    return a\n"
                         "}\n");
    std::string command = "env -u TANDRIL_TOOLS -u CC -u C_SW 'BLDERR=" + directory + "/build.err' 'XDG_CONFIG_HOME=" +
                          directory + "/.config' " + binaries + "/buildq --edit-errors 0 SNGL x LINK x x TRP X.EXE FORE '" +
                          queueWord() + "' OS2";
    ASSERT_TRUE(tmuxStart(session, command, {}, directory));
    ASSERT_TRUE(tmuxWaitFor(session, "(1 of 2)", 10000)) << tmuxCapture(session);
    expectRow(22, "\u2551   error:", "gcc's heading");
    std::string screen = tmuxCapture(session);
    EXPECT_NE(screen.find("Current Line:    3"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Column:  13"), std::string::npos) << screen;
    tmuxSendKeys(session, "C-F3");
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session, 8000), 1) << tmuxCapture(session);
}

TEST_F(BuildCycle, TheStatusLineIsRewrittenInPlace)
{
    writeSource("a.c", "a\n");
    writeSource("b.c", "b\n");
    writeSource("c.c", "c\n");
    writeFileBytes(directory + "/standin/CL.sleep", "1\n");
    std::string command = binaries + "/buildq 0 GRP x x x x x X.EXE FORE '" + queueWord() + "' OS2";
    ASSERT_TRUE(tmuxStart(session, withEnvironment(command), {}, directory));
    ASSERT_TRUE(tmuxWaitFor(session, "compile b.c  (2 of 3)", 10000)) << tmuxCapture(session);
    ASSERT_TRUE(tmuxWaitFor(session, "DONE", 15000)) << tmuxCapture(session);
    std::string screen = tmuxCapture(session);
    EXPECT_EQ(screen.find("compile a.c"), std::string::npos) << "rewritten, not a line each\n" << screen;
    EXPECT_EQ(screen.find("1 a.c"), std::string::npos) << screen;
    EXPECT_EQ(tmuxWaitExit(session, 8000), 0);
}

// Output that is not captured (the make utility's) starts on a line of its own: the
// status line ends before it, and is not rewritten over it afterwards.
TEST_F(BuildCycle, UncapturedOutputStartsBelowTheStatusLine)
{
    writeSource("app.mak", "all:\n");
    writeFileBytes(directory + "/standin/Make.out", "gcc -c main.c\ngcc -o app main.o\n");
    std::string command = binaries + "/buildq 0 SNGL x x x x x X.EXE FORE '" + queueWord() + "' OS2";
    ASSERT_TRUE(tmuxStart(session, withEnvironment(command), {}, directory));
    ASSERT_TRUE(tmuxWaitFor(session, "DONE", 10000)) << tmuxCapture(session);
    EXPECT_EQ(tmuxWaitExit(session, 8000), 0);
    std::string screen = tmuxCapture(session);
    size_t step = screen.find("compile app.mak  0:0");
    size_t output = screen.find("\ngcc -c main.c\ngcc -o app main.o\n");
    size_t done = screen.find("\nDONE  0:0");
    ASSERT_NE(step, std::string::npos) << screen;
    EXPECT_LT(step, output) << screen;
    EXPECT_NE(output, std::string::npos) << "the output on lines of its own\n" << screen;
    EXPECT_LT(output, done) << screen;
    EXPECT_NE(done, std::string::npos) << screen;
}

} // namespace
