// The screen in terminals of other sizes: started at 80 x 24, editing and saving;
// resized while editing, with a menu open, in the file manager and while a child
// program has the terminal, the screen read after each step; the text, the cursor's
// line and column and the block kept.
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

// Each test writes its files first, calls start, then alternates resizes, keys and screen reads.
// Rows and columns count from 1, and `rfind(text, 0) == 0` is the test for a row that starts with
// the text.
struct Sizes : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    // Filled by start; tmuxSendKeysRead takes it, so start has to come before any such call.
    int pid = 0;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-e2e-sizes");
        // A fatal failure here makes gtest skip the test body, but TearDown still runs, then with
        // a session that was never started.
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(directory);
    }

    // Starts the editor (on `arguments`) in a terminal of that size and waits for `shown`.
    void start(const std::string &arguments, int columns, int rows, const std::string &shown)
    {
        // The config home lies inside the test's own directory, so no settings of the user's
        // account are named and removing the directory takes them along.
        ASSERT_TRUE(tmuxStart(session, velmar + " " + arguments, {"XDG_CONFIG_HOME=" + directory + "/.config"},
                              directory, columns, rows));
        ASSERT_TRUE(tmuxWaitFor(session, shown, 8000)) << tmuxCapture(session);
        pid = tmuxProgramPid(session, "velmar");
        ASSERT_GT(pid, 0);
    }
    // Resizes the terminal and waits until row `row` starts with `text`.
    void resizeTo(int columns, int rows, int row, const std::string &text)
    {
        // The new screen arrives some time after the resize, so the row is polled every 50 ms, for
        // about 5 seconds of sleeping at most. The loop gives up silently; the assertion after it
        // reads the row once more and reports the failure. With the size already in place, the
        // call simply waits for the row.
        tmuxResize(session, columns, rows);
        for (int waited = 0; waited < 5000 && tmuxRow(session, row).rfind(text, 0) != 0; waited += 50)
            usleep(50 * 1000);
        ASSERT_EQ(tmuxRow(session, row).rfind(text, 0), 0u)
            << columns << " x " << rows << ": row " << row << " should start with " << text << "\n"
            << tmuxCapture(session);
    }
};

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; i++)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST_F(Sizes, At80x24TheEditorEditsAndSaves)
{
    writeFileBytes(directory + "/notes.txt", numberedLines(40));
    start("notes.txt -ED", 80, 24, "line 20");
    EXPECT_EQ(tmuxRow(session, 24).rfind("Current Line:", 0), 0u) << "the status line on the last row";
    EXPECT_EQ(tmuxRow(session, 23).rfind("....^", 0), 0u) << "the ruler above it";
    EXPECT_EQ(tmuxRow(session, 22).rfind("line 20", 0), 0u) << "20 text rows";
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "NPage")); // PgDn: 19 lines on
    // The top line moves from 1 to 1 + 19 = 20, so what was the bottom line is now the top one.
    ASSERT_TRUE(tmuxWaitForRow(session, 3, "line 20")) << tmuxCapture(session);
    tmuxSendKeys(session, "X", true);
    // The X replaces the "l" instead of pushing it right, which is why the expected file below
    // swaps one byte and keeps its length.
    ASSERT_TRUE(tmuxWaitForRow(session, 3, "Xine 20")) << tmuxCapture(session);
    tmuxSendKeys(session, "C-F2");
    ASSERT_TRUE(tmuxWaitFor(session, "Enter Name to Save File Under:")) << tmuxCapture(session);
    tmuxSendKeys(session, "Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << tmuxCapture(session);
    std::string saved = numberedLines(40);
    saved.replace(saved.find("line 20"), 1, "X");
    EXPECT_EQ(readFileBytes(directory + "/notes.txt"), saved);
    EXPECT_EQ(tmuxRow(session, 23).rfind("Using ", 0), 0u) << "the file manager's rows keep their distance";
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(Sizes, ResizedWhileEditingKeepsTheTextAndTheCursor)
{
    writeFileBytes(directory + "/notes.txt", numberedLines(100));
    start("notes.txt -ED", 80, 25, "line 21");
    // The cursor on line 5, column 3, with lines 5 to 6 marked.
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "Down Down Down Down Right Right F8 Down F8 Up"));
    resizeTo(120, 40, 40, "Current Line:    5");
    EXPECT_EQ(tmuxRow(session, 39).rfind("....^", 0), 0u) << tmuxCapture(session);
    // 40 - 4 = 36 lines fit, from row 3 to row 38.
    EXPECT_EQ(tmuxRow(session, 38).rfind("line 36", 0), 0u) << "36 text rows" << tmuxCapture(session);
    EXPECT_NE(tmuxRow(session, 40).find("Blk"), std::string::npos) << "the block stays";
    resizeTo(80, 24, 24, "Current Line:    5");
    resizeTo(60, 20, 1, "Please make the terminal at least 80 x 24.");
    tmuxSendKeys(session, "Z", true); // dropped: nobody sees the screen
    resizeTo(100, 30, 30, "Current Line:    5");
    EXPECT_EQ(tmuxRow(session, 28).rfind("line 26", 0), 0u) << tmuxCapture(session);
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "X"));
    ASSERT_TRUE(tmuxWaitForRow(session, 7, "liXe 5")) << "the cursor's line and column\n" << tmuxCapture(session);
    tmuxSendKeys(session, "C-F2");
    ASSERT_TRUE(tmuxWaitFor(session, "Enter Name to Save File Under:")) << tmuxCapture(session);
    tmuxSendKeys(session, "Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << tmuxCapture(session);
    std::string saved = numberedLines(100);
    saved.replace(saved.find("line 5\n") + 2, 1, "X");
    EXPECT_EQ(readFileBytes(directory + "/notes.txt"), saved) << "only the X typed: the Z was dropped";
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(Sizes, AMenuOpenAtAResizeClosesAndTheScreenIsDrawnAgain)
{
    writeFileBytes(directory + "/notes.txt", numberedLines(10));
    start("notes.txt -ED", 80, 25, "line 10");
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "F10"));
    ASSERT_TRUE(tmuxWaitFor(session, "Save & Exit")) << tmuxCapture(session);
    // The status line alone does not prove that the menu is gone, so the whole screen is searched
    // for one of its entries next.
    resizeTo(120, 40, 40, "Current Line:    1");
    EXPECT_EQ(tmuxCapture(session).find("Save & Exit"), std::string::npos) << "the pull-down closed\n"
                                                                          << tmuxCapture(session);
    // Keys act again at once.
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "Down"));
    ASSERT_TRUE(tmuxWaitFor(session, "Current Line:    2")) << tmuxCapture(session);
    // Nothing was changed in the text, so the file manager is expected without a question about
    // saving.
    tmuxSendKeys(session, "C-F3");
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(Sizes, TheFileManagerFollowsResizes)
{
    // Three-digit numbers from 100 keep the names equally long, so that sorting by name matches
    // the order of the numbers.
    for (int i = 0; i < 30; i++)
        writeFileBytes(directory + "/f" + std::to_string(100 + i), "");
    start("", 80, 25, "Velmar -- Version 2.00");
    resizeTo(120, 40, 39, "Using ");
    EXPECT_EQ(tmuxRow(session, 40).rfind("30 Files", 0), 0u) << tmuxCapture(session);
    // 25 name rows: the list's first column holds f100 to f124, the second starts at f125.
    EXPECT_NE(tmuxRow(session, 29).find("f124"), std::string::npos) << tmuxCapture(session);
    // The second column does not begin at the row's left edge, so the name is searched for
    // anywhere in the row.
    EXPECT_NE(tmuxRow(session, 5).find("f125"), std::string::npos) << tmuxCapture(session);
    resizeTo(80, 24, 23, "Using ");
    resizeTo(60, 20, 1, "Please make the terminal at least 80 x 24.");
    resizeTo(100, 30, 29, "Using ");
    EXPECT_EQ(tmuxRow(session, 30).rfind("30 Files", 0), 0u) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(Sizes, AResizeWhileAChildRunsIsSeenWhenTheTerminalComesBack)
{
    start(" -m", 80, 25, "Current File:");
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "M-r"));
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "M-o"));
    ASSERT_TRUE(tmuxWaitFor(session, "Enter Operating System Command:")) << tmuxCapture(session);
    // The `read` keeps the child waiting for a line, so it still has the terminal when the resize
    // comes.
    tmuxSendKeys(session, "echo child-started; read answer", true);
    tmuxSendKeys(session, "Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "child-started")) << tmuxCapture(session);
    // Called directly, not through resizeTo, because the editor is not expected to draw until the
    // child has ended.
    tmuxResize(session, 120, 40);
    tmuxSendKeys(session, "Enter"); // the child's answer
    ASSERT_TRUE(tmuxWaitFor(session, "Hit any key to continue...")) << tmuxCapture(session);
    tmuxSendKeys(session, "x");
    // The terminal already has this size, so this only waits for the editor's screen. "Using "
    // belongs on the last row but one: row 39 shows that the new height was picked up, where 25
    // rows would put it on row 24.
    resizeTo(120, 40, 39, "Using ");
    EXPECT_NE(tmuxRow(session, 2).find("Velmar -- Version 2.00"), std::string::npos) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

} // namespace
