// The Run and Print pull-downs and the other children of the file manager in a real
// terminal: an operating-system command runs on the normal screen with its output
// and "Hit any key to continue..." under it, keys typed for the command never reach
// the file manager, which comes back after the key; a program's output starts on the
// first row; a failed XCopy or copy is seen; and a file printed to a printer file
// (LPT1 a path) has the page layout's bytes.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

struct RunAndPrint : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    int pid = 0;
    void SetUp() override { directory = makeTestDirectory("velmar-e2e-run"); }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(directory);
    }
    void start(const std::vector<std::string> &environment, const std::string &options = " -m")
    {
        ASSERT_TRUE(tmuxStart(session, velmar + options, environment, directory));
        ASSERT_TRUE(tmuxWaitFor(session, "Current File:", 8000)) << tmuxCapture(session);
        pid = tmuxProgramPid(session, "velmar");
        ASSERT_GT(pid, 0);
    }
    // A pull-down's item (both by their Alt keys), up to the item's prompt.
    void openPrompt(const char *title, const char *item, const std::string &prompt)
    {
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, title));
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, item));
        ASSERT_TRUE(tmuxWaitFor(session, prompt)) << tmuxCapture(session);
    }
    // Run > OS Command, up to its prompt.
    void runCommand() { openPrompt("M-r", "M-o", "Enter Operating System Command:"); }
    // Types the answer to a prompt and waits until the screen shows `shown`.
    void answer(const std::string &text, const std::string &shown)
    {
        tmuxSendKeys(session, text, true);
        tmuxSendKeys(session, "Enter");
        ASSERT_TRUE(tmuxWaitFor(session, shown)) << tmuxCapture(session);
    }
};

TEST_F(RunAndPrint, AnOsCommandShowsItsOutputOnTheNormalScreenAndTheFileManagerComesBack)
{
    start({});
    runCommand();
    tmuxSendKeys(session, "echo child-started; read answer; echo got-$answer > got.txt", true);
    tmuxSendKeys(session, "Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "child-started")) << tmuxCapture(session);
    EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "0") << "the child has the normal screen";
    // The command's own line in a cooked terminal (echo, line editing), then keys
    // typed for it that it leaves unread: an Esc that would end the file manager.
    tmuxSendKeys(session, "yes", true);
    tmuxSendKeys(session, "Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "Hit any key to continue...")) << tmuxCapture(session);
    std::string screen = tmuxCapture(session);
    EXPECT_NE(screen.find("echo child-started"), std::string::npos) << "the command text stands above its output\n" << screen;
    EXPECT_NE(screen.find("yes"), std::string::npos) << "echoed for the child\n" << screen;
    EXPECT_EQ(readFileBytes(directory + "/got.txt"), "got-yes\n");
    EXPECT_EQ(screen.find("Current File:"), std::string::npos) << screen;

    tmuxSendKeys(session, "x");
    ASSERT_TRUE(tmuxWaitFor(session, "Current File:")) << tmuxCapture(session);
    EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "1");
    EXPECT_NE(tmuxCapture(session).find("got      txt"), std::string::npos) << "the list is read again\n" << tmuxCapture(session);
    EXPECT_TRUE(tmuxSendKeysRead(session, pid, "Down")) << "the file manager runs on\n" << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(RunAndPrint, KeysTypedForAChildThatReadsNothingNeverReachTheFileManager)
{
    start({});
    runCommand();
    tmuxSendKeys(session, "echo child-started; while [ ! -e go ]; do sleep 0.05; done", true);
    tmuxSendKeys(session, "Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "child-started")) << tmuxCapture(session);
    // Esc would end the file manager, "x" would answer the wait for a key.
    tmuxSendKeys(session, "Escape");
    tmuxSendKeys(session, "x");
    writeFileBytes(directory + "/go", "");
    ASSERT_TRUE(tmuxWaitFor(session, "Hit any key to continue...")) << tmuxCapture(session);
    EXPECT_TRUE(tmuxProgramRunning(pid));
    EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "0") << "still waiting for its own key\n" << tmuxCapture(session);
    tmuxSendKeys(session, "y");
    ASSERT_TRUE(tmuxWaitFor(session, "Current File:")) << tmuxCapture(session);
    EXPECT_TRUE(tmuxSendKeysRead(session, pid, "Down")) << "the file manager runs on\n" << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(RunAndPrint, AProgramsOutputStartsOnTheFirstRow)
{
    writeFileBytes(directory + "/tool", "#!/bin/sh\necho \"program-output $*\"\n");
    ASSERT_EQ(chmod((directory + "/tool").c_str(), 0755), 0);
    start({});
    openPrompt("M-r", "M-p", "Enter Program Parameters:");
    answer("one", "Hit any key to continue...");
    EXPECT_EQ(tmuxRow(session, 1), "program-output one") << tmuxCapture(session);
    tmuxSendKeys(session, "x");
    ASSERT_TRUE(tmuxWaitFor(session, "Current File:")) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

// XCopy runs on the cleared normal screen, and a failed XCopy or copy keeps its
// output there under "Hit any key to continue..." until a key; one that succeeds
// returns at once. With the mouse in use, which the wait does without.
TEST_F(RunAndPrint, AFailedXCopyOrCopyKeepsItsOutputUntilAKey)
{
    // The command search looks in the current directory first (tmux gives the
    // session its own client's PATH, whatever the environment asks).
    writeFileBytes(directory + "/XCopy", "#!/bin/sh\necho \"xcopy-output $*\"\n[ \"$1\" = ok ] && echo ran > ran.txt\n");
    ASSERT_EQ(chmod((directory + "/XCopy").c_str(), 0755), 0);
    start({}, "");
    const char xcopyPrompt[] = "Enter Source and Target Drive/Path:";
    openPrompt("M-f", "M-o", xcopyPrompt);
    answer("src dst", "Hit any key to continue...");
    EXPECT_EQ(tmuxRow(session, 1), "xcopy-output src dst") << "on a cleared screen\n" << tmuxCapture(session);
    EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "0");
    tmuxSendKeys(session, "x");
    ASSERT_TRUE(tmuxWaitFor(session, "Current File:")) << tmuxCapture(session);
    EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "1");

    // A good XCopy waits for nothing: the list shows its file at once.
    openPrompt("M-f", "M-o", xcopyPrompt);
    answer("ok", "ran      txt");

    openPrompt("M-f", "M-c", "Enter Target Drive/Path:");
    answer("no-such-dir/", "Hit any key to continue...");
    EXPECT_NE(tmuxCapture(session).find("cp: "), std::string::npos) << "cp's message\n" << tmuxCapture(session);
    EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "0");
    tmuxSendKeys(session, "x");
    ASSERT_TRUE(tmuxWaitFor(session, "Current File:")) << tmuxCapture(session);
    EXPECT_TRUE(tmuxSendKeysRead(session, pid, "Down")) << "the file manager runs on\n" << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(RunAndPrint, AFileOf57LinesWithTabsPrintedToAPrinterFile)
{
    std::string file, page1;
    for (int i = 1; i <= 57; i++)
        file += "\tline\t" + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 56; i++)
        page1 += "\t        line    " + std::to_string(i) + "\n";
    writeFileBytes(directory + "/report.txt", file);
    std::string printer = directory + "/spool.prn";
    start({"LPT1=" + printer});
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "M-p"));
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "M-f"));
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "Down")) << tmuxCapture(session);
    const std::string margin = "\n\n\n\n";
    const std::string job = margin + page1 + "\f" + margin + "\t        line    57\n\f";
    EXPECT_EQ(waitForFileBytes(printer, job), job);
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "M-p"));
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "M-t"));
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "Down"));
    EXPECT_EQ(waitForFileBytes(printer, job + "\f"), job + "\f") << "Top of Form adds one form feed";
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

} // namespace
