// The second window where the point is the state behind the screen: the window not
// shown following lines that come and go in a shared table, Close keeping the
// cursor on its line as the window grows, and the build error box standing below
// window 1 while window 2 is active.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/pntrfunc.h"
#include "editor/editing/disped.h"
#include "editor/ui/window.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

struct TwoWindows : ::testing::Test {
    void TearDown() override { resetEditorState(); }
    void load(int count)
    {
        Lines texts;
        for (int i = 0; i < count; i++)
            texts.push_back("L" + std::to_string(i));
        loadSession(texts);
        win->settings.soundMode = 0;
    }
    void run(const std::string &keys)
    {
        pushKeys(keys);
        runPushedKeys();
    }
};

TEST_F(TwoWindows, TheHiddenWindowOfASplitFollowsLinesThatComeAndGo)
{
    // Window 2 hidden with its first line 5 and the block 6 to 8.
    struct Case {
        const char *what;
        LineChange change;
        int at, count;
        int top, blockStart, blockStop; // -1, -1: the block is gone
    } cases[] = {
        {"insert above", linesInserted, 3, 2, 7, 8, 10},
        {"insert at the first line", linesInserted, 5, 1, 6, 7, 9},
        {"insert below", linesInserted, 10, 4, 5, 6, 8},
        {"delete above", linesDeleted, 0, 2, 3, 4, 6},
        {"delete the whole block", linesDeleted, 6, 3, 5, -1, -1},
        {"delete the block's end", linesDeleted, 7, 2, 5, 6, 6},
        {"delete from above into the block", linesDeleted, 4, 3, 4, 4, 5},
        {"delete below", linesDeleted, 9, 5, 5, 6, 8},
    };
    for (const Case &c : cases) {
        load(20);
        win->topLine = 5;
        splitWindow();
        win->blockDefined = 2;
        win->blockStart = 6;
        win->blockStop = 8;
        jumpWindow(); // window 2 hidden, window 1 active
        followLinesInOtherWindow(c.change, c.at, c.count);
        EXPECT_EQ(windows[1].topLine, c.top) << c.what;
        EXPECT_EQ(windows[1].blockStart, c.blockStart) << c.what;
        EXPECT_EQ(windows[1].blockStop, c.blockStop) << c.what;
        EXPECT_EQ(windows[1].blockDefined != 0, c.blockStart >= 0) << c.what;
        closeWindow();
        TearDown();
    }
}

TEST_F(TwoWindows, LinesDeletedInWindow1LeaveWindow2OnItsLinesAndCount)
{
    load(30);
    // Window 2 pages down to L7; window 1 deletes its first two lines; back in
    // window 2 the cursor is still on L7, where X goes; Ctrl+F3 closes window 2.
    run("<A-w><A-s><PgDn><A-w><A-j><F6><F6><A-w><A-j>X<C-F3>");
    EXPECT_FALSE(windowsOpen);
    EXPECT_EQ(win->file->lineCount, 28);
    EXPECT_EQ(lineAt(5), "X7");
    EXPECT_EQ(lineAt(27), "L29");
}

TEST_F(TwoWindows, CloseKeepsTheCursorOnItsLineAsWindow2Grows)
{
    load(30);
    // Window 2's cursor on its fourth row (row 19) stands on L3; window 1 closes and
    // window 2 takes the full height with the cursor on L3, now on row 6.
    run("<A-w><A-s><Down*3><A-w><A-j><A-w><A-c>X");
    EXPECT_FALSE(windowsOpen);
    EXPECT_EQ(win->firstTextRow, 3);
    EXPECT_EQ(win->bottomRow, 24);
    EXPECT_EQ(win->cursorRow, 6);
    EXPECT_EQ(lineAt(3), "X3");
}

TEST_F(TwoWindows, TheBuildErrorBoxStandsBelowWindow1InEitherWindow)
{
    load(30);
    buildErrorMode = true;
    win->bottomRow = 20;
    win->windowRows = 17;
    win->scrollBarRange = 15;
    splitWindow(); // window 2 active
    EXPECT_EQ(win->firstTextRow, 17);
    EXPECT_EQ(errorBoxTop(), 12);
    drawErrorBoxFrame();
    EXPECT_EQ(virtCell(11, 0).ch, 201); // the box's upper left corner on row 12
    EXPECT_EQ(virtCell(14, 0).ch, 200); // its lower left corner on row 15
    jumpWindow();
    EXPECT_EQ(errorBoxTop(), 12);
    closeWindow();
    EXPECT_FALSE(buildErrorMode); // closing window 1 ends the mode
    EXPECT_EQ(win->bottomRow, 24);
}

} // namespace
