// The editor in a real terminal: it takes the screen over, Esc gives it back with
// the right exit code, and the terminal is restored on every way out.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

struct Terminal : ::testing::Test {
    TmuxSession session{};
    void TearDown() override { tmuxStop(session); }

    // Starts the editor with the arguments and waits for the screen to show `shown`.
    void start(const std::string &arguments, const std::string &shown = "Velmar -- Version 2.00")
    {
        ASSERT_TRUE(tmuxStart(session, velmar + " " + arguments));
        ASSERT_TRUE(tmuxWaitFor(session, shown, 8000)) << tmuxCapture(session);
    }

    // The file manager's screen in the alternate screen, `after` naming the keys before.
    void expectFileManager(const std::string &after)
    {
        std::string screen = tmuxCapture(session);
        EXPECT_NE(screen.find("Velmar -- Version 2.00"), std::string::npos) << "after " << after << "\n" << screen;
        EXPECT_NE(screen.find("Current File:"), std::string::npos) << "after " << after << "\n" << screen;
        EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "1") << "after " << after;
    }

    // After the program ended: the shell's own screen is back, the cursor visible.
    // The program's last bytes may still be on their way to the terminal when its
    // exit code is there, so the shell's screen is waited for.
    void expectTerminalGivenBack()
    {
        EXPECT_TRUE(tmuxWaitFor(session, shellMarker)) << tmuxCapture(session);
        std::string screen = tmuxCapture(session);
        EXPECT_EQ(screen.find("Velmar -- Version"), std::string::npos) << screen;
        EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "0");
        EXPECT_EQ(tmuxQuery(session, "#{cursor_flag}"), "1");
    }
};

TEST_F(Terminal, ShowsTheFileManagerAndEscEndsWithZero)
{
    start("");
    std::string screen = tmuxCapture(session);
    EXPECT_NE(screen.find(" File  Erase  Run  Directory  Print "), std::string::npos) << screen;
    EXPECT_NE(screen.find("Current File:"), std::string::npos);
    EXPECT_NE(screen.find("Using "), std::string::npos);
    EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "1");
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
    expectTerminalGivenBack();
}

TEST_F(Terminal, EditOnlyModeReturnsTheListSelection)
{
    // No such file: its error box first; Esc closes the box, and the file manager
    // runs until the second Esc.
    start("notes.txt 1 5 9 -ED", "File Not Found");
    int pid = tmuxProgramPid(session, "velmar");
    ASSERT_GT(pid, 0);
    tmuxSendKeys(session, "Escape");
    ASSERT_TRUE(tmuxWaitFor(session, "Current File:")) << tmuxCapture(session);
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "Down")) << "the file manager ended\n" << tmuxCapture(session);
    expectFileManager("Esc on the box");
    EXPECT_EQ(tmuxCapture(session).find("File Not Found"), std::string::npos) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 5);
    expectTerminalGivenBack();
}

TEST_F(Terminal, OtherKeysDoNotEndTheFileManager)
{
    start("-m");
    int pid = tmuxProgramPid(session, "velmar");
    ASSERT_GT(pid, 0);
    // A letter (ignored), F1 (no menu used yet, so no handler), Enter, the list keys,
    // and Ctrl+C, a signal, followed by a key that is read so that its effect is seen.
    for (const char *keys : {"a", "F1", "Enter", "Up", "Down", "Home", "C-c x"}) {
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, keys)) << keys << " ended the program\n" << tmuxCapture(session);
        expectFileManager(keys);
    }
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
    expectTerminalGivenBack();
}

TEST_F(Terminal, AFatalSignalStillGivesTheTerminalBack)
{
    start("");
    int pid = tmuxProgramPid(session, "velmar");
    ASSERT_GT(pid, 0);
    kill(pid, SIGTERM);
    EXPECT_EQ(tmuxWaitExit(session), 128 + SIGTERM);
    expectTerminalGivenBack();
}

TEST_F(Terminal, ASmallTerminalShowsItsNoticeAndAResizeRedraws)
{
    start("");
    tmuxResize(session, 60, 20);
    ASSERT_TRUE(tmuxWaitFor(session, "80 x 25")) << tmuxCapture(session);
    tmuxResize(session, 80, 25);
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << tmuxCapture(session);
    EXPECT_NE(tmuxCapture(session).find("Current File:"), std::string::npos);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

} // namespace
