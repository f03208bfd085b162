// The Alt function keys: the alarm on the keys without a command, the block
// information box closed only by Esc or a click and leaving the screen as it was,
// Goto with its range, Esc and empty answers, and the swaps at the edges of a line
// and of the letter ranges.
#include <gtest/gtest.h>

#include <string>

#include "editor/ui/cmdtable.h"
#include "editor/driver/editor.h"
#include "editor/core/kbdmou.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/altgrp.h"
#include "editor/editing/disped.h"
#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

Lines numbered(int count)
{
    Lines texts;
    for (int i = 0; i < count; i++)
        texts.push_back("L" + std::to_string(i));
    return texts;
}

TEST(AltKeys, KeysWithoutACommandOnlySoundTheAlarm)
{
    for (const char *key : {"<A-F1>", "<A-F5>", "<A-F8>", "<A-F9>", "<A-F10>"}) {
        loadSession({"one", "two"});
        pushKeys(std::string("<Down><Right>") + key);
        runPushedKeys();
        EXPECT_FALSE(virtualConsole.tones.empty()) << key;
        EXPECT_EQ(sessionLines(), Lines({"one", "two"})) << key;
        EXPECT_EQ(win->cursorRow, win->firstTextRow + 1) << key;
        EXPECT_EQ(win->cursorColumn, 2) << key;
    }
}

TEST(AltKeys, InfoBoxClosesOnEscOrAClickAndPutsTheScreenBack)
{
    loadSession(numbered(5));
    drawEditScreen();
    drawWindow(0, win->firstTextRow);
    placeCursor(4, 7);
    std::string before = virtScreenText();

    pushKeys("x<Enter><Esc>");
    runCommand(cmdBlockInfo);
    EXPECT_TRUE(virtualConsole.keys.empty()) << "x and Enter were read, Esc closed the box";
    EXPECT_EQ(virtScreenText(), before);
    int row, column;
    virtCursor(row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 6);

    mouseState.enabled = true;
    virtPushMouse(mouseLeftDown, 12, 40);
    pushKeys("<Esc>");
    runCommand(cmdBlockInfo);
    EXPECT_EQ(virtualConsole.keys.size(), 1u) << "the click closed the box";
    EXPECT_FALSE(mouseState.leftPressed);
    EXPECT_EQ(virtScreenText(), before);
}

TEST(AltKeys, GotoMakesTheLineTheWindowsFirst)
{
    struct Case {
        const char *answer;
        int topLine, cursorRow, cursorColumn;
        const char *firstRow;
    } cases[] = {
        {"7<Enter>", 6, 0, 1, "6"},
        {"1,00<Enter>", 99, 0, 1, "99"}, // commas are removed
        {"0<Enter>101<Enter>1<Enter>", 0, 0, 1, "0"}, // out of range: asked again
        {"<Esc>", 20, 4, 9, "20"},
        {"<Enter>", 20, 4, 9, "20"},     // an empty answer
    };
    for (const Case &c : cases) {
        loadSession(numbered(100));
        win->topLine = 20;
        win->cursorRow = win->firstTextRow + 4;
        win->cursorColumn = 9;
        win->horizontalOffset = 1; // the rows show the numbers without the L
        pushKeys(std::string("<A-F4>") + c.answer);
        runPushedKeys();
        EXPECT_EQ(win->topLine, c.topLine) << c.answer;
        EXPECT_EQ(win->cursorRow, win->firstTextRow + c.cursorRow) << c.answer;
        EXPECT_EQ(win->cursorColumn, c.cursorColumn) << c.answer;
        EXPECT_EQ(win->horizontalOffset, 1) << c.answer;
        std::string row = virtRowText(win->firstTextRow - 1);
        EXPECT_EQ(row.substr(0, row.find(' ')), c.firstRow) << c.answer;
    }
}

TEST(AltKeys, SwapsAtTheEdgesOfTheLineAndOfTheLetters)
{
    const std::string wide(90, 'w');
    const std::string wideAfter = wide.substr(0, 77) + "W" + wide.substr(78);
    struct Case {
        const char *text;
        int column;
        const char *keys;
        const char *expected;
        int expectedColumn;
        int expectedOffset = 0;
    } cases[] = {
        {"abc", 2, "<A-F6>", "acb", 2},
        {"abc", 3, "<A-F6>", "abc", 3},     // the last character has no neighbour
        {"abc", 6, "<A-F6>", "abc", 6},
        {"@AZ[`az{", 1, "<A-F7*8>", "@az[`AZ{", 9},
        {"\x82\xA4x", 1, "<A-F7*3>", "\x82\xA4X", 4}, // codes from 128 stay
        {"abc", 4, "<A-F7>", "abc", 4},     // beyond the end: the cursor stays
        {wide.c_str(), 78, "<A-F7>", wideAfter.c_str(), 78, 1}, // the view moves as with Right
    };
    for (const Case &c : cases) {
        loadSession({c.text});
        win->cursorColumn = c.column;
        pushKeys(c.keys);
        runPushedKeys();
        EXPECT_EQ(lineAt(0), c.expected) << c.text << " " << c.keys;
        EXPECT_EQ(win->cursorColumn, c.expectedColumn) << c.text << " " << c.keys;
        EXPECT_EQ(win->horizontalOffset, c.expectedOffset) << c.text << " " << c.keys;
    }
}

} // namespace
