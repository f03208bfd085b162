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
    // No such file, nor a directory to hold it: its error box first; Esc closes the
    // box, and the file manager runs until the second Esc.
    start("gone/notes.txt 1 5 9 -ED", "File Not Found");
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

// A FIFO that nobody writes and a directory named on the command line are refused at
// once, each with its own message, and the file manager follows.
TEST_F(Terminal, WhatIsNoRegularFileIsRefusedAtOnce)
{
    struct { const char *name; const char *message; } cases[] = {
        {"pipe", "pipe is Not a Regular File"},
        {"sub", "sub is a Directory"},
    };
    for (auto c : cases) {
        ASSERT_TRUE(tmuxStart(session, "mkfifo pipe; mkdir sub; " + velmar + " " + c.name + " -M"));
        ASSERT_TRUE(tmuxWaitFor(session, c.message, 5000)) << c.name << "\n" << tmuxCapture(session);
        tmuxSendKeys(session, "Escape");
        ASSERT_TRUE(tmuxWaitFor(session, "Current File:")) << c.name << "\n" << tmuxCapture(session);
        tmuxSendKeys(session, "Escape");
        EXPECT_EQ(tmuxWaitExit(session), 0) << c.name;
        tmuxStop(session);
    }
}

// With standard input or output not a terminal no key could ever reach the editor:
// it says so on standard error and ends at once with 1, printing nothing else and
// leaving the terminal as it was.
TEST_F(Terminal, WithoutATerminalItSaysSoAndEndsWithOne)
{
    const char *cases[] = {"notes.txt </dev/null", "notes.txt >printed.txt", "</dev/null", "notes.txt -ED </dev/null"};
    for (const char *redirection : cases) {
        ASSERT_TRUE(tmuxStart(session, "echo text >notes.txt; " + velmar + " " + redirection));
        EXPECT_EQ(tmuxWaitExit(session), 1) << redirection << "\n" << tmuxCapture(session);
        std::string screen = tmuxCapture(session);
        EXPECT_NE(screen.find("velmar: standard input and output must be a terminal"), std::string::npos)
            << redirection << "\n" << screen;
        EXPECT_EQ(screen.find("Velmar Programmer's Editor"), std::string::npos) << redirection << "\n" << screen;
        EXPECT_EQ(tmuxQuery(session, "#{alternate_on}"), "0") << redirection;
        if (std::string(redirection).find("printed.txt") != std::string::npos) {
            EXPECT_EQ(readFileBytes(session.workDir + "/printed.txt"), "") << "nothing on standard output";
        }
        tmuxStop(session);
    }
}

TEST_F(Terminal, OtherKeysDoNotEndTheFileManager)
{
    start("-m");
    int pid = tmuxProgramPid(session, "velmar");
    ASSERT_GT(pid, 0);
    // A letter (ignored), F1 (no menu used yet, so no handler), Enter, the list keys,
    // and the break keys Ctrl+C and Ctrl+\, which have no command here.
    for (const char *keys : {"a", "F1", "Enter", "Up", "Down", "Home", "C-c", "-H 1c"}) {
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, keys)) << keys << " ended the program\n" << tmuxCapture(session);
        expectFileManager(keys);
    }
    // Their signals, sent by another process, only ask for a break.
    kill(pid, SIGINT);
    kill(pid, SIGQUIT);
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "Down")) << "a signal ended the program\n" << tmuxCapture(session);
    expectFileManager("SIGINT and SIGQUIT");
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
    ASSERT_TRUE(tmuxWaitFor(session, "80 x 24")) << tmuxCapture(session);
    tmuxResize(session, 80, 25);
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << tmuxCapture(session);
    EXPECT_NE(tmuxCapture(session).find("Current File:"), std::string::npos);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

} // namespace
