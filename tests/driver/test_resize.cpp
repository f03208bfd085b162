// Resizes between keys in the command loop: the text, the cursor's line and column,
// the block and the undelete ring come out as without them, and the screen is the one
// a single resize to the last size draws.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/layout.h"
#include "editor/core/pntrfunc.h"
#include "editor/editing/cursor.h"
#include "platform/virtual.h"
#include "tests/support/pushkeys.h"
#include "tests/support/sessionfixture.h"

namespace {

Lines numbered(int count)
{
    Lines lines;
    for (int i = 1; i <= count; i++)
        lines.push_back("line " + std::to_string(i) + " of the text");
    return lines;
}

// The keys of the storm, in steps: moving, typing in both modes, a marked block,
// deleting a line and undeleting it, paging, a prompt left with Enter.
const char *const steps[] = {
    "<Down*3><Right*4>", "XY", "<Ins>ab<Ins>", "<F8><Down><F8>", "<PgDn>", "<F6>", "<Up><A-F2>",
    "<PgUp><Down*2>", "<End>!", "<A-F4>40<Enter>", "<Down>", "<C-F6>", "<Home>z",
};

struct State {
    Lines lines;
    int line, column, top, offset, blockStart, blockStop;
    std::string screen;
};

State stateNow()
{
    return State{sessionLines(), win->currentLine, win->cursorColumn, win->topLine, win->horizontalOffset,
                 win->blockStart, win->blockStop, virtScreenText()};
}

// Runs the steps; `storm` resizes that many times between every two steps (sizes
// from 80 x 24 to 250 x 70), and both runs end with one resize to 132 x 43.
State runSteps(int storm)
{
    loadSession(numbered(120));
    unsigned seed = 7;
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
    };
    for (const char *step : steps) {
        pushKeys(step);
        for (int i = 0; i < storm; i++)
            virtResize(24 + next(47), 80 + next(171));
    }
    virtResize(43, 132); // laid out and drawn before Ctrl+F3 ends the loop
    runPushedKeys();
    return stateNow();
}

TEST(Resize, AStormBetweenKeysChangesNothingButTheScreensSize)
{
    State calm = runSteps(0);
    State storm = runSteps(40);
    EXPECT_EQ(storm.lines, calm.lines) << "the text";
    EXPECT_EQ(storm.line, calm.line);
    EXPECT_EQ(storm.column, calm.column);
    EXPECT_EQ(storm.top, calm.top);
    EXPECT_EQ(storm.offset, calm.offset);
    EXPECT_EQ(storm.blockStart, calm.blockStart) << "the block";
    EXPECT_EQ(storm.blockStop, calm.blockStop);
    EXPECT_EQ(storm.screen, calm.screen) << "the whole screen as one resize draws it";
    EXPECT_EQ(layout.rows, 43);
    EXPECT_EQ(layout.columns, 132);
    EXPECT_EQ(win->windowRows, 39);
    EXPECT_EQ(virtRowText(41).substr(0, 10), "....^....^") << "the ruler above the status line";
    EXPECT_EQ(virtRowText(42).substr(0, 13), "Current Line:");
}

// A span marked by the mouse is a mark on one screen row: a resize draws the screen
// again without it, so it ends there, and a Space after it types a blank instead of
// erasing text the user can no longer see marked.
TEST(Resize, EndsTheMouseSpan)
{
    loadSession(numbered(5));
    mouseSpan = MouseSpan{true, win->firstTextRow, 1, 5}; // "line" of line 1
    virtResize(30, 100);
    pushKeys(" ");
    runPushedKeys();
    EXPECT_FALSE(mouseSpan.marked);
    EXPECT_EQ(sessionLines()[0], " ine 1 of the text") << "the Space typed over column 1, nothing erased";
}

} // namespace
