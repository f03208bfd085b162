// The editor's screen services: text clipping, boxes, colour sets, the cursor
// shapes, tones, and the two mouse readers with their held-button rule.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/kbdmou.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"

namespace {

// Row text of the virtual screen, 1-based row.
std::string row(int r)
{
    // The buffer holds one full row, so the string is 80 characters long and index 0 is column 1.
    Cell cells[80];
    readCells(cells, r, 1, 80);
    std::string text;
    for (Cell c : cells)
        text += static_cast<char>(c.ch);
    return text;
}

Cell cellAt(int r, int c)
{
    Cell cell;
    readCells(&cell, r, c, 1);
    return cell;
}

// Each test starts from reset editor state on a blank screen. There is no TearDown, so a test that
// turns a switch on puts it back itself.
struct Screen : ::testing::Test {
    void SetUp() override
    {
        resetEditorState();
        clearScreen();
    }
};

TEST_F(Screen, WriteTextStopsAtRightColumnCharacters)
{
    std::string eighty(80, 'x');
    // Without a fifth argument the limit is 79 characters, which leaves column 80 blank; passing
    // screenColumns fills the whole row.
    writeText(eighty.c_str(), 0x07, 5, 1);
    EXPECT_EQ(row(5), std::string(79, 'x') + " ");
    writeText(eighty.c_str(), 0x07, 6, 1, screenColumns);
    EXPECT_EQ(row(6), eighty);
    // Past the last column nothing wraps to the next row.
    writeText("abcdef", 0x07, 7, 78);
    // The default limit counts characters, not columns: text starting at column 78 still reaches
    // column 80, and only "def" is lost. Index 77 is column 78.
    EXPECT_EQ(row(7).substr(77), "abc");
    EXPECT_EQ(row(8), std::string(80, ' '));
}

TEST_F(Screen, BoxStylesAndTheirAliases)
{
    // The arguments are top row, left column, bottom row, right column, style, frame attribute and
    // fill attribute.
    drawBox(2, 2, 5, 10, 1, 0x0A, 0x30);
    EXPECT_EQ(cellAt(2, 2).ch, 0xC9);
    EXPECT_EQ(cellAt(2, 10).ch, 0xBB);
    EXPECT_EQ(cellAt(5, 2).ch, 0xC8);
    EXPECT_EQ(cellAt(5, 10).ch, 0xBC);
    EXPECT_EQ(cellAt(2, 5).ch, 0xCD);
    EXPECT_EQ(cellAt(3, 2).ch, 0xBA);
    EXPECT_EQ(cellAt(3, 5).attr, 0x30) << "interior takes the fill attribute";
    EXPECT_EQ(cellAt(2, 2).attr, 0x0A) << "frame takes the frame attribute";

    drawBox(10, 2, 12, 10, 6, 0x0A, 0x30);
    EXPECT_EQ(cellAt(10, 2).ch, 0xC9) << "style 6 is style 1";
    drawBox(10, 20, 12, 30, 7, 0x0A, 0x30);
    EXPECT_EQ(cellAt(10, 20).ch, 0xDA) << "style 7 is style 3";
    // This must follow the style 7 box directly, because style 0 takes whatever style was drawn
    // last.
    drawBox(14, 2, 16, 10, 0, 0x0A, 0x30);
    EXPECT_EQ(cellAt(14, 2).ch, 0xDA) << "style 0 keeps the previous style";
    drawBox(18, 2, 20, 10, 5, 0x0A, 0x30);
    EXPECT_EQ(cellAt(18, 2).ch, 0xD1);
    EXPECT_EQ(cellAt(18, 10).ch, 0xD1);
    EXPECT_EQ(cellAt(19, 2).ch, 0xB3);
}

TEST_F(Screen, ScrollTextMovesRowsUpToRightColumn)
{
    writeText(std::string(80, 'a').c_str(), 0x07, 3, 1, screenColumns);
    writeText(std::string(80, 'b').c_str(), 0x07, 4, 1, screenColumns);
    scrollText(3, 4, 1, 1);
    // Row 3 receives the first 79 cells of row 4 and keeps its own "a" in column 80.
    EXPECT_EQ(row(3), std::string(79, 'b') + "a") << "column 80 is not part of the scroll";
    EXPECT_EQ(row(4).substr(0, 79), std::string(79, ' '));
}

TEST_F(Screen, ColourSetAndCursorShape)
{
    // The test makes no set-up call of its own; these are the values the fixture's reset leaves
    // for a colour display.
    EXPECT_TRUE(videoState.colourDisplay);
    EXPECT_EQ(colours.selectColour, 0x1F);
    EXPECT_EQ(colours.statusColour, 0x71);
    EXPECT_EQ(videoState.cursorStartNormal, 13);
    EXPECT_EQ(videoState.cursorEnd, 14);
    EXPECT_EQ(videoState.screenModeType, videoState.startModeType) << "a colour terminal keeps its mode";
}

TEST_F(Screen, MonochromeSwitchChangesEveryAttribute)
{
    // The switch is set before setupScreen, which then picks the mode, the cursor lines and the
    // colour set together.
    videoState.forceMonochrome = true;
    ASSERT_TRUE(setupScreen());
    EXPECT_FALSE(videoState.colourDisplay);
    EXPECT_EQ(videoState.screenModeType, 7);
    EXPECT_EQ(videoState.cursorStartNormal, 12);
    EXPECT_EQ(videoState.cursorEnd, 13);
    EXPECT_EQ(colours.selectColour, 0x70);
    EXPECT_EQ(colours.alertColour, 0xF8);
    EXPECT_EQ(colours.statusColour, 0x79);
    EXPECT_EQ(colours.savingColour, 0xF8);
    videoState.forceMonochrome = false;
}

TEST_F(Screen, SavedCursorComesBack)
{
    placeCursor(5, 7);
    setCursorShape(0, 14);
    saveCursor();
    // Position, shape and visibility are all changed after the save, so each check below can pass
    // only if restoreCursor brought that part back.
    placeCursor(20, 30);
    setCursorShape(13, 14);
    hideCursor();
    restoreCursor();
    int r, c, start, end;
    vioGetCursorPosition(r, c);
    vioGetCursorShape(start, end);
    // placeCursor counts from 1 and the vio calls from 0, so row 5, column 7 reads back as 4 and
    // 6.
    EXPECT_EQ(r, 4);
    EXPECT_EQ(c, 6);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 14);
    EXPECT_TRUE(vioCursorVisible());
}

TEST_F(Screen, TonesAsTheSpeakerPlayedThem)
{
    beep();
    tone(100, 0);
    tone(100, 4);
    alarm();
    const auto &tones = virtualConsole.tones;
    // Four calls leave five tones, so the indexes below don't match the calls one for one. The
    // assertion stops the test before a missing entry is read.
    ASSERT_EQ(tones.size(), 5u);
    EXPECT_EQ(tones[0].hertz, 900);
    EXPECT_EQ(tones[0].milliseconds, 150);
    EXPECT_EQ(tones[1].hertz, 80);
    EXPECT_EQ(tones[1].milliseconds, 350);
    EXPECT_EQ(tones[2].milliseconds, 500);
    EXPECT_EQ(tones[3].hertz, 100);
    EXPECT_EQ(tones[4].hertz, 75);
}

// Opens the mouse with no button held, since a hold left over would change what the first read
// reports.
struct Mouse : ::testing::Test {
    void SetUp() override
    {
        resetEditorState();
        mouseState.enabled = true;
        ASSERT_TRUE(openMouse(true));
        mouseState.buttonHeld = false;
    }
    void TearDown() override { closeMouse(); }
};

TEST_F(Mouse, HeldButtonKeepsReportingTheFirstButton)
{
    // The event carries the button change, a row and column counted from 0, and a time.
    virtPushMouseEvent(MouseEvent{mouseRightDown, 4, 9, 1000});
    EXPECT_TRUE(pollMouseButton());
    EXPECT_TRUE(mouseState.rightPressed);
    EXPECT_FALSE(mouseState.leftPressed);

    bool left, right;
    int r, c;
    // The pointer is moved away from the press at 4, 9 to show that the position comes from the
    // pointer: 6, 19 is reported as 7, 20.
    virtualConsole.pointerRow = 6;
    virtualConsole.pointerColumn = 19;
    readMouseState(left, right, r, c);
    EXPECT_TRUE(left) << "a held press reads as the first button";
    EXPECT_FALSE(right);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(c, 20);

    virtPushMouseEvent(MouseEvent{mouseRelease, 6, 19, 1100});
    readMouseState(left, right, r, c);
    EXPECT_FALSE(left);
    // No event is waiting for this second read, so it shows the hold itself has gone and not
    // merely that a release was seen.
    readMouseState(left, right, r, c);
    EXPECT_FALSE(left) << "the release ended the hold";
}

TEST_F(Mouse, ClickTimesMoveOnWithEachFirstButtonPress)
{
    virtPushMouseEvent(MouseEvent{mouseLeftDown, 0, 0, 500});
    virtPushMouseEvent(MouseEvent{mouseRelease, 0, 0, 550});
    virtPushMouseEvent(MouseEvent{mouseLeftDown, 0, 0, 800});
    // Each poll takes one event: the press at 500, the release at 550, then the press at 800.
    EXPECT_TRUE(pollMouseButton());
    EXPECT_FALSE(pollMouseButton());
    EXPECT_FALSE(mouseState.buttonHeld);
    EXPECT_TRUE(pollMouseButton());
    EXPECT_EQ(mouseState.thisClickTime, 800u);
    // The earlier time is that of the release, 550, not of the first press, 500, so the gap
    // between the two times is 250.
    EXPECT_EQ(mouseState.lastClickTime, 550u);
}

} // namespace
