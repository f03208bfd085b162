// The editor on a bare terminal, where the bytes and the terminal's own state are the
// point: the bells it rings, what a one-line scroll sends, a terminal that hangs up,
// a key split between two writes, a terminal too small from the start; and in tmux,
// that scrolled text shows exactly what a whole redraw shows, that Ctrl+C and
// Ctrl+S typed while the start-up notice shows neither end nor stop the editor, and
// that Ctrl+\ no longer ends the shell script that started it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "tests/e2e/ptysession.h"
#include "platform/process.h"
#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

// xterm's bytes for the keys the tests press.
const char keyF9[] = "\x1b[20~";
const char keyCtrlF1[] = "\x1b[1;5P";
const char keyCtrlF2[] = "\x1b[1;5Q";
const char keyCtrlF3[] = "\x1b[1;5R";
const char keyDown[] = "\x1b[B";
const char keyUp[] = "\x1b[A";

// Lines that differ all along their length, as the lines of a program do.
std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; i++) {
        std::string line = std::to_string(i) + ":";
        for (int j = 0; j < 60; j++)
            line += static_cast<char>('a' + (i * 7 + j * (i % 5 + 1)) % 26);
        text += line + "\n";
    }
    return text;
}

struct OnTerminal : ::testing::Test {
    PtySession session{};
    std::string directory;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-e2e-terminal");
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override
    {
        ptyStop(session);
        removeTestDirectory(directory);
    }
    // Starts the editor quietly (edit-only) on a file made in the test's directory and
    // waits until it shows `shown`.
    void edit(const std::string &bytes, const std::string &shown, int rows = 25, int columns = 80,
              const std::vector<std::string> &environment = {}, bool ignoreHangUp = false)
    {
        writeFileBytes(directory + "/notes.txt", bytes);
        std::vector<std::string> settings = environment;
        settings.push_back("XDG_CONFIG_HOME=" + directory + "/.config");
        ASSERT_TRUE(ptyStart(session, {velmar, "notes.txt", "-ED"}, rows, columns, settings, directory,
                             ignoreHangUp));
        ASSERT_TRUE(ptyWaitFor(session, shown, 0, 8000)) << session.output;
        ptyWaitQuiet(session);
    }
    // What the editor sends for the keys, once it has gone quiet again.
    std::string answerTo(const std::string &keys)
    {
        size_t from = session.output.size();
        ptySend(session, keys);
        ptyWaitQuiet(session);
        return session.output.substr(from);
    }
};

TEST_F(OnTerminal, AnAlarmAndAQuickSaveEachRingTheBellOnce)
{
    edit("alpha\nbeta\n", "alpha");
    ASSERT_EQ(occurrences(answerTo(keyCtrlF1), "\a"), 0);
    std::string saved = answerTo("\r");
    EXPECT_NE(saved.find("Saving the file"), std::string::npos) << saved;
    EXPECT_EQ(occurrences(saved, "\a"), 1) << "the beep after the save comes while the first still sounds";
    EXPECT_EQ(readFileBytes(directory + "/notes.BAK"), "alpha\nbeta\n");
    EXPECT_EQ(occurrences(answerTo(keyF9), "\a"), 1) << "the alarm's two tones ring one bell";
}

TEST_F(OnTerminal, AOneLineScrollSendsAboutOneLine)
{
    edit(numberedLines(100), "1:");
    for (int i = 0; i < 25; i++)
        answerTo(keyDown);
    std::string down = answerTo(keyDown);
    EXPECT_NE(down.find("27:"), std::string::npos) << "line 27 comes in at the bottom: " << down;
    EXPECT_LE(down.size(), 250u) << "a scroll region, the new line and the scroll bar: " << down;
    for (int i = 0; i < 21; i++)
        answerTo(keyUp);
    std::string up = answerTo(keyUp);
    EXPECT_NE(up.find("5:"), std::string::npos) << "line 5 comes in at the top: " << up;
    EXPECT_LE(up.size(), 250u) << up;
}

// A scroll leaves its scroll region set for the next one; the terminal is given back
// without it, so the shell scrolls its whole screen again.
TEST_F(OnTerminal, TheScrollRegionKeptForTheNextScrollGoesWithTheTerminal)
{
    edit(numberedLines(100), "1:");
    std::string toBottom;
    for (int i = 0; i < 20; i++)
        toBottom += keyDown;
    answerTo(toBottom);
    ASSERT_NE(answerTo(keyDown).find("\x1b[3;23r"), std::string::npos) << "a scroll sets the region";
    std::string second = answerTo(keyDown);
    EXPECT_EQ(second.find("\x1b[3;23r"), std::string::npos) << "the next scroll finds it still set: " << second;
    answerTo(keyCtrlF3);
    ptySend(session, "\x1b");
    ASSERT_TRUE(ptyWaitEnd(session)) << session.output.substr(session.output.size() - 200);
    size_t lastRegion = session.output.rfind("\x1b[3;23r");
    EXPECT_NE(session.output.find("\x1b[r", lastRegion), std::string::npos) << "the region is reset at the end";
}

TEST_F(OnTerminal, AHangUpEndsTheEditorEvenWithSigHupIgnored)
{
    edit("alpha\n", "alpha", 25, 80, {}, true);
    ptyHangUp(session);
    ASSERT_TRUE(ptyWaitEnd(session, 5000)) << "the editor goes on after its terminal hung up";
    EXPECT_TRUE((WIFSIGNALED(session.status) && WTERMSIG(session.status) == SIGHUP) ||
                WIFEXITED(session.status));
}

TEST_F(OnTerminal, AKeySplitAfterItsEscIsOneKeyEvenWithEscDelayZero)
{
    // CR LF line ends and the end mark: what every save writes of such a file.
    edit("first\r\nsecond\r\n\x1a", "first", 25, 80, {"ESCDELAY=0"});
    ptySend(session, "\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ptySend(session, "[B");
    ptyWaitQuiet(session);
    answerTo("Z"); // overwrites the first character of the line the cursor is on
    answerTo(keyCtrlF2);
    ASSERT_TRUE(ptyWaitFor(session, "Enter Name to Save File Under:")) << session.output;
    ptySend(session, "\r");
    ASSERT_TRUE(ptyWaitFor(session, "Velmar -- Version", session.output.size())) << session.output;
    EXPECT_EQ(readFileBytes(directory + "/notes.txt"), "first\r\nZecond\r\n\x1a") << "Down, not Esc and \"[B\"";
}

TEST_F(OnTerminal, ATerminalTooSmallAtStartShowsTheNoticeAndNoKeyActs)
{
    const std::string original = "alpha\r\nbeta\r\n\x1a";
    edit(original, "at least 80 x 24", 20, 60);
    // Typing, then Save & Exit with its name taken: nothing of it may happen unseen.
    answerTo("typed");
    answerTo(keyCtrlF2);
    answerTo("\r");
    EXPECT_EQ(session.output.find("Saving the file"), std::string::npos) << session.output;
    EXPECT_EQ(readFileBytes(directory + "/notes.txt"), original);
    size_t from = session.output.size();
    ptyResize(session, 25, 80);
    ASSERT_TRUE(ptyWaitFor(session, "alpha", from)) << "the whole screen once it fits";
    ptyWaitQuiet(session);
    EXPECT_EQ(session.output.find("typed", from), std::string::npos) << "the keys were dropped";
    // Keys act again: Save & Exit writes the file as it was.
    answerTo(keyCtrlF2);
    ASSERT_TRUE(ptyWaitFor(session, "Enter Name to Save File Under:", from)) << session.output;
    ptySend(session, "\r");
    ASSERT_TRUE(ptyWaitFor(session, "Velmar -- Version", from)) << session.output;
    EXPECT_EQ(readFileBytes(directory + "/notes.txt"), original);
    EXPECT_EQ(readFileBytes(directory + "/notes.BAK"), original);
}

TEST(ScrolledScreen, ShowsWhatAWholeRedrawShows)
{
    std::string directory = makeTestDirectory("velmar-e2e-scroll");
    ASSERT_FALSE(directory.empty());
    writeFileBytes(directory + "/notes.txt", numberedLines(200));
    TmuxSession session{};
    ASSERT_TRUE(tmuxStart(session, velmar + " notes.txt -ED", {"XDG_CONFIG_HOME=" + directory + "/.config"},
                          directory));
    ASSERT_TRUE(tmuxWaitFor(session, "1:", 8000)) << tmuxCapture(session);
    // Down past the bottom one key at a time and three at once, Up past the top,
    // with typing and a line deleted between.
    for (int i = 0; i < 24; i++)
        tmuxSendKeys(session, "Down");
    tmuxSendKeys(session, "Down Down Down");
    tmuxSendKeys(session, "x", true);
    tmuxSendKeys(session, "F6");
    for (int i = 0; i < 23; i++)
        tmuxSendKeys(session, "Up");
    tmuxSendKeys(session, "Up Up");
    ASSERT_TRUE(tmuxWaitFor(session, "Current Line:    3 ")) << tmuxCapture(session);
    std::string scrolled = tmuxCapture(session, true);
    // A resize to a small size and back sends the whole screen again.
    tmuxResize(session, 60, 20);
    ASSERT_TRUE(tmuxWaitFor(session, "80 x 24")) << tmuxCapture(session);
    tmuxResize(session, 80, 25);
    ASSERT_TRUE(tmuxWaitFor(session, "Current Line:    3 ")) << tmuxCapture(session);
    EXPECT_EQ(tmuxCapture(session, true), scrolled);
    tmuxStop(session);
    removeTestDirectory(directory);
}

// Typing, Delete and Backspace in insert mode in the middle of lines with text right of
// them (the terminal moves the rest of the line itself), in a line longer than the
// window and past the window's right edge (the window moves sideways and back): the
// screen shows exactly what a whole redraw of the same cells shows.
TEST(EditedLine, ShowsWhatAWholeRedrawShows)
{
    std::string directory = makeTestDirectory("velmar-e2e-typed");
    ASSERT_FALSE(directory.empty());
    std::string longLine = "3:";
    while (longLine.size() < 110)
        longLine += " word" + std::to_string(longLine.size());
    std::string lines = numberedLines(200);
    size_t third = lines.find("\n3:");
    lines.replace(third + 1, lines.find('\n', third + 1) - third - 1, longLine);
    writeFileBytes(directory + "/notes.txt", lines);
    TmuxSession session{};
    ASSERT_TRUE(tmuxStart(session, velmar + " notes.txt -ED", {"XDG_CONFIG_HOME=" + directory + "/.config"},
                          directory));
    ASSERT_TRUE(tmuxWaitFor(session, "1:", 8000)) << tmuxCapture(session);
    int pid = tmuxProgramPid(session, "velmar");
    std::string right30, left90;
    for (int i = 0; i < 30; i++)
        right30 += " Right";
    for (int i = 0; i < 90; i++)
        left90 += " Left";
    // Each key alone (one flush each), and some in one write (several in one flush):
    // in the middle of line 2, then in the long line 3, first where the window shows
    // its end (moved sideways) and then back at its start.
    const char *keys[] = {
        "Down", right30.c_str(), "Insert", "x", "y", "a b c", "DC", "DC", "DC DC", "BSpace", "BSpace BSpace",
        "Down", "End", "BSpace", left90.c_str(), "DC", "DC DC", "q", "BSpace",
    };
    for (const char *key : keys)
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, key)) << key << "\n" << tmuxCapture(session);
    EXPECT_NE(tmuxRow(session, 4).find("cfilorxygjm"), std::string::npos) << "typed into line 2\n"
                                                                          << tmuxCapture(session);
    std::string edited = tmuxCapture(session, true);
    std::string status = tmuxRow(session, 25);
    // A resize to a small size and back sends the whole screen again.
    tmuxResize(session, 60, 20);
    ASSERT_TRUE(tmuxWaitFor(session, "80 x 24")) << tmuxCapture(session);
    tmuxResize(session, 80, 25);
    ASSERT_TRUE(tmuxWaitFor(session, status)) << tmuxCapture(session);
    EXPECT_EQ(tmuxCapture(session, true), edited);
    tmuxStop(session);
    removeTestDirectory(directory);
}

// Ctrl+C is the break key, which never ends the editor; Ctrl+S is a key, not the
// terminal's stop of its output (the "Reading in" line after the notice would wait
// for a Ctrl+Q forever). Both are keys the editor reads once it shows the file,
// without a command there: they type nothing and show the line naming its keys.
TEST(StartUpNotice, CtrlCAndCtrlSWhileItShowsNeitherEndNorStopTheEditor)
{
    std::string directory = makeTestDirectory("velmar-e2e-notice");
    ASSERT_FALSE(directory.empty());
    writeFileBytes(directory + "/notes.txt", "alpha\r\n\x1a");
    for (const char *key : {"C-c", "C-s"}) {
        TmuxSession session{};
        ASSERT_TRUE(tmuxStart(session, velmar + " notes.txt -m", {"XDG_CONFIG_HOME=" + directory + "/.config"},
                              directory));
        ASSERT_TRUE(tmuxWaitFor(session, "All Rights Reserved")) << tmuxCapture(session);
        tmuxSendKeys(session, key);
        EXPECT_TRUE(tmuxWaitFor(session, "That key has no command", 5000)) << key << "\n" << tmuxCapture(session);
        EXPECT_EQ(tmuxRow(session, 3).substr(0, 6), "alpha ") << key << "\n" << tmuxCapture(session);
        tmuxSendKeys(session, "C-F3");
        EXPECT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << key << "\n" << tmuxCapture(session);
        // A key that the editor took as one may have changed the text: then Esc asks
        // whether to save it first, and n lets it go.
        int pid = tmuxProgramPid(session, "velmar");
        if (pid > 0 && tmuxSendKeysRead(session, pid, "Escape")) {
            EXPECT_NE(tmuxCapture(session).find("Save Changes to notes.txt? (y/n)"), std::string::npos)
                << key << "\n" << tmuxCapture(session);
            tmuxSendKeys(session, "n");
            tmuxSendKeys(session, "Enter");
        }
        EXPECT_EQ(tmuxWaitExit(session), 0) << key;
        tmuxStop(session);
    }
    removeTestDirectory(directory);
}

// A key the terminal turned into a signal went to the whole foreground process group:
// Ctrl+\ ended the shell script that had started the editor, and left the editor
// running without it. The break keys reach the editor as keys and nothing else.
TEST(BreakKeys, AShellScriptThatStartedTheEditorOutlivesThem)
{
    std::string directory = makeTestDirectory("velmar-e2e-wrapper");
    ASSERT_FALSE(directory.empty());
    writeFileBytes(directory + "/notes.txt", "alpha\n");
    TmuxSession session{};
    // The script of its own runs the editor as its child (not by exec), then goes on.
    std::string script = velmar + " notes.txt -m; echo script went on after the editor";
    ASSERT_TRUE(tmuxStart(session, "sh -c " + procQuoteForShell(script),
                          {"XDG_CONFIG_HOME=" + directory + "/.config"}, directory));
    ASSERT_TRUE(tmuxWaitFor(session, "Current Line:", 8000)) << tmuxCapture(session);
    // Each break key is read as a key (its line shows), and the next key takes the
    // line away again: the editor runs on.
    for (const char *key : {"-H 1c", "C-c"}) {
        tmuxSendKeys(session, key);
        ASSERT_TRUE(tmuxWaitFor(session, "That key has no command")) << key << "\n" << tmuxCapture(session);
        tmuxSendKeys(session, "Right");
        ASSERT_TRUE(tmuxWaitFor(session, "Current Line:")) << key << "\n" << tmuxCapture(session);
    }
    EXPECT_EQ(tmuxRow(session, 3).substr(0, 6), "alpha ") << "nothing was typed\n" << tmuxCapture(session);
    tmuxSendKeys(session, "C-F3");
    ASSERT_TRUE(tmuxWaitFor(session, "Current File:")) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_TRUE(tmuxWaitFor(session, "script went on after the editor")) << tmuxCapture(session);
    EXPECT_EQ(tmuxWaitExit(session), 0) << "the script's own exit code";
    tmuxStop(session);
    removeTestDirectory(directory);
}

} // namespace
