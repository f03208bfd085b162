// The plain function keys: Insert, Split and Duplicate at the window's edges, F9,
// Find with its start position and view rules, Find & Replace with equal, longer,
// empty and self-containing replacements, the verify answers and the growth limit,
// and the history list the find prompts ask through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/editing/fgrp.h"
#include "editor/ui/pulldown.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

// Answers a history prompt: takes the first slot, clears it (Ctrl+End empties the
// field from its start) and types the text.
void pushAnswer(const std::string &text)
{
    pushKeys("<Enter><C-End>" + text + "<Enter>");
}

struct FunctionKeys : ::testing::Test {
    void load(const Lines &texts)
    {
        loadSession(texts);
        mouseState.enabled = false;
        win->file->fileName = "keys.txt";
        win->settings.soundMode = 0;
        win->settings.verifyMode = 0;
    }
    void TearDown() override { mouseState.enabled = true; }
    // Runs what was pushed in the command loop, ended by Ctrl+F3.
    void run() { runPushedKeys(); }
    Lines lines() { return sessionLines(); }
    std::string screenRow(int row) { return virtRowText(row - 1).substr(0, 79); }
    void find(const std::string &text)
    {
        pushKeys("<F4>");
        pushAnswer(text);
    }
    void replace(const std::string &search, const std::string &with)
    {
        pushKeys("<F1>");
        pushAnswer(search);
        pushAnswer(with);
    }
};

Lines numbered(int count)
{
    Lines all;
    for (int i = 0; i < count; i++)
        all.push_back("line " + std::to_string(i));
    return all;
}

// ---- F3, F5, F7, F9 ---------------------------------------------------------------

TEST_F(FunctionKeys, InsertOnTheLastRowScrollsAndOtherwiseOpensARow)
{
    load(numbered(40));
    win->cursorRow = win->bottomRow - 1; // line 20
    win->cursorColumn = 7;
    pushKeys("<F3>");
    run();
    EXPECT_EQ(win->file->lineCount, 41);
    EXPECT_EQ(lines()[21], "");
    EXPECT_EQ(win->topLine, 1);
    EXPECT_EQ(win->cursorRow, win->bottomRow - 1);
    EXPECT_EQ(win->cursorColumn, 1);
    EXPECT_EQ(screenRow(win->firstTextRow).substr(0, 6), "line 1");
    EXPECT_EQ(screenRow(win->bottomRow - 1), std::string(79, ' ')) << "the new last row is blank";
    EXPECT_EQ(screenRow(win->bottomRow - 2).substr(0, 7), "line 20");

    // One row above the last: the last row is blanked.
    load(numbered(40));
    win->cursorRow = win->bottomRow - 2;
    pushKeys("<F3>");
    run();
    EXPECT_EQ(win->topLine, 0);
    EXPECT_EQ(win->cursorRow, win->bottomRow - 1);
    EXPECT_EQ(screenRow(win->bottomRow - 1), std::string(79, ' '));

    // On the first row the rows below move down.
    load(numbered(40));
    pushKeys("<F3>");
    run();
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 1);
    EXPECT_EQ(screenRow(win->firstTextRow + 1), std::string(79, ' '));
    EXPECT_EQ(screenRow(win->firstTextRow + 2).substr(0, 7), "line 1 ");

    // With the view shifted it comes back to the first column.
    load(numbered(40));
    win->horizontalOffset = 3;
    pushKeys("<F3>");
    run();
    EXPECT_EQ(win->horizontalOffset, 0);
    EXPECT_EQ(screenRow(win->firstTextRow).substr(0, 7), "line 0 ");
    EXPECT_EQ(screenRow(win->firstTextRow + 2).substr(0, 7), "line 1 ");
}

TEST_F(FunctionKeys, InsertFollowsTheBlock)
{
    load(numbered(10));
    win->blockDefined = 2;
    win->blockStart = 2;
    win->blockStop = 4;
    win->cursorRow = win->firstTextRow + 4; // on the block's last line: the block does not grow
    pushKeys("<F3>");
    run();
    EXPECT_EQ(win->blockStop, 4);
    win->cursorRow = win->firstTextRow + 2; // inside: it grows
    pushKeys("<F3>");
    run();
    EXPECT_EQ(win->blockStart, 2);
    EXPECT_EQ(win->blockStop, 5);
}

TEST_F(FunctionKeys, SplitAtTheStartInTheMiddleAndBeyondTheEnd)
{
    struct Case {
        int column;
        Lines expected;
    } cases[] = {
        {1, {"", "abcdef", "next"}},
        {4, {"abc", "def", "next"}},
        {7, {"abcdef", "", "next"}},
        {12, {"abcdef", "", "next"}},
    };
    for (const Case &c : cases) {
        load({"abcdef", "next"});
        win->cursorColumn = c.column;
        pushKeys("<F5>");
        run();
        EXPECT_EQ(lines(), c.expected) << "column " << c.column;
        EXPECT_EQ(win->cursorColumn, c.column) << "the cursor stays";
        EXPECT_EQ(win->cursorRow, win->firstTextRow);
    }
    load({"abcdef", "next"});
    pushKeys("<F5>");
    run();
    EXPECT_EQ(win->file->lineTable[0].text, nullptr) << "a line split at its start is released";
}

TEST_F(FunctionKeys, SplitOnTheLastRowKeepsTheView)
{
    load(numbered(30));
    win->cursorRow = win->bottomRow - 1; // line 20
    win->cursorColumn = 5;
    pushKeys("<F5>");
    run();
    EXPECT_EQ(lines()[20], "line");
    EXPECT_EQ(lines()[21], " 20");
    EXPECT_EQ(win->topLine, 0);
    EXPECT_EQ(win->cursorRow, win->bottomRow - 1);
    EXPECT_EQ(screenRow(win->bottomRow - 1).substr(0, 5), "line ");
    EXPECT_EQ(screenRow(win->bottomRow - 1).substr(4, 4), "    ");
}

TEST_F(FunctionKeys, DuplicateCopiesTheLineAndMovesTheCursor)
{
    load({"twenty characters..", "b"});
    pushKeys("<F7>");
    run();
    EXPECT_EQ(lines(), (Lines{"twenty characters..", "twenty characters..", "b"}));
    EXPECT_EQ(win->file->lineTable[1].capacity, 32);
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 1);

    // On the last text row the cursor stays and the copy shows on that row.
    load(numbered(30));
    win->cursorRow = win->bottomRow - 1;
    pushKeys("<F7>");
    run();
    EXPECT_EQ(win->cursorRow, win->bottomRow - 1);
    EXPECT_EQ(win->topLine, 0);
    EXPECT_EQ(lines()[21], "line 20");
    EXPECT_EQ(screenRow(win->bottomRow - 1).substr(0, 8), "line 20 ");
}

TEST_F(FunctionKeys, FullTableRefusesTheLineCommands)
{
    int saved = maxLines;
    load({"a", "b", "c"});
    win->file->lineCount = maxLines;
    for (const char *key : {"<F3>", "<F5>", "<F7>"}) {
        pushKeys(key);
        pushKeys("<Esc>");
        lastMessageShown = -1;
        run();
        EXPECT_EQ(lastMessageShown, errNoMoreLines) << key;
        EXPECT_EQ(win->file->lineCount, saved);
    }
    win->file->lineCount = 3;
}

TEST_F(FunctionKeys, F9SoundsTheAlarmOnly)
{
    load({"a"});
    pushKeys("<F9>");
    run();
    EXPECT_EQ(virtualConsole.tones.size(), 2u);
    EXPECT_EQ(lines(), Lines{"a"});
}

// ---- Find ---------------------------------------------------------------------------

TEST_F(FunctionKeys, FindStartsAfterTheCursor)
{
    load({"abc abc", "xx abc"});
    find("abc");
    run();
    EXPECT_EQ(win->cursorColumn, 5) << "the occurrence under the cursor is passed over";
    EXPECT_EQ(win->cursorRow, win->firstTextRow);
    find("abc");
    run();
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 1);
    EXPECT_EQ(win->cursorColumn, 4);

    // Beyond the end of the line the search starts with the next line.
    load({"abc", "abc"});
    win->cursorColumn = 10;
    find("abc");
    run();
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 1);
    EXPECT_EQ(win->cursorColumn, 1);
}

TEST_F(FunctionKeys, FindNotFoundLeavesTheCursor)
{
    load({"abc", "def"});
    win->cursorColumn = 2;
    find("zzz");
    pushKeys("<Esc>");
    run();
    EXPECT_EQ(lastMessageShown, errStringNotFound);
    EXPECT_EQ(win->cursorColumn, 2);
    // The search does not wrap around to the lines above.
    win->cursorRow = win->firstTextRow + 1;
    find("abc");
    pushKeys("<Esc>");
    lastMessageShown = -1;
    run();
    EXPECT_EQ(lastMessageShown, errStringNotFound);
}

TEST_F(FunctionKeys, FindBelowTheWindowMakesItTheFirstLine)
{
    Lines texts = numbered(60);
    texts[40] = "the target";
    load(texts);
    find("target");
    run();
    EXPECT_EQ(win->topLine, 40);
    EXPECT_EQ(win->cursorRow, win->firstTextRow);
    EXPECT_EQ(win->cursorColumn, 5);
    EXPECT_EQ(screenRow(win->firstTextRow).substr(0, 10), "the target");
}

TEST_F(FunctionKeys, FindBringsTheMatchIntoView)
{
    struct Case {
        int matchAt, length, offsetBefore, offsetAfter, column;
    } cases[] = {
        {120, 150, 0, 72, 49},  // right of the view: the line's end comes into view
        {5, 150, 30, 0, 6},     // left of the view, within the first screen width
        {100, 150, 120, 100, 1}, // left of the view, further right: on the first column
        {100, 255, 0, 100, 1},  // the line's end would leave the match out of view
        {40, 150, 10, 10, 31},  // visible: the view stays
    };
    for (const Case &c : cases) {
        std::string text(static_cast<size_t>(c.length), '.');
        text.replace(static_cast<size_t>(c.matchAt), 3, "XYZ");
        load({"start", text});
        win->horizontalOffset = c.offsetBefore;
        find("XYZ");
        run();
        EXPECT_EQ(win->horizontalOffset, c.offsetAfter) << "match at " << c.matchAt;
        EXPECT_EQ(win->cursorColumn, c.column) << "match at " << c.matchAt;
        EXPECT_EQ(textPosition(win->cursorColumn), c.matchAt);
    }
}

TEST_F(FunctionKeys, FindBeepsWithSoundOnAndKeepsItsHistory)
{
    load({"a b", "b"});
    win->settings.soundMode = 1;
    find("b");
    run();
    EXPECT_EQ(win->cursorColumn, 3);
    EXPECT_FALSE(virtualConsole.tones.empty());
    EXPECT_STREQ(findHistoryList().entries[0], "b");
    // Again with the remembered string: Enter in the list, Enter in the prompt.
    pushKeys("<F4>");
    pushKeys("<Enter>");
    pushKeys("<Enter>");
    run();
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 1);
    EXPECT_EQ(win->cursorColumn, 1);
}

TEST_F(FunctionKeys, AnEarlierBreakDoesNotStopTheSearches)
{
    load({"a", "b", "c", "x"});
    breakRequested = 1;
    find("x");
    run();
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 3) << "Find clears the flag before it searches";
    breakRequested = 1;
    win->cursorRow = win->firstTextRow;
    replace("x", "y");
    run();
    EXPECT_EQ(lines()[3], "y");
    EXPECT_EQ(breakRequested, 0) << "Find & Replace clears the flag when it ends";
}

// A break key typed while Find or Find & Replace works stops it after the line it is
// on; keys typed meanwhile stay for the command loop, in order.
TEST_F(FunctionKeys, ABreakKeyStopsTheSearchesAfterTheirLine)
{
    load({"a", "b", "x"});
    sysInstallBreakHandler(&breakRequested);
    find("x");
    pushKeys("<C-c><Esc><Down>");
    run();
    EXPECT_EQ(lastMessageShown, errStringNotFound) << "the search stopped before line 3";
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 1) << "Esc closed the box, Down moved";

    load({"x", "x", "x"});
    sysInstallBreakHandler(&breakRequested);
    replace("x", "y");
    pushKeys("<C-\\><Down><Down>");
    run();
    EXPECT_EQ(lines(), Lines({"y", "x", "x"}));
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 2) << "the keys after the break key came next";
    EXPECT_EQ(breakRequested, 0);
}

TEST_F(FunctionKeys, FindEscapeInTheListChangesNothing)
{
    load({"abc abc"});
    pushKeys("<F4>");
    pushKeys("<Esc>");
    run();
    EXPECT_EQ(win->cursorColumn, 1);
    EXPECT_EQ(lastMessageShown, -1);
}

// ---- Find & Replace -------------------------------------------------------------------

TEST_F(FunctionKeys, ReplaceEqualLongerEmptyAndSelfContaining)
{
    struct Case {
        const char *search, *with;
        Lines expected;
        int count;
    } cases[] = {
        {"cat", "dog", {"a dog, a dog", "no", "dogdog"}, 4},
        {"cat", "tiger", {"a tiger, a tiger", "no", "tigertiger"}, 4},
        {"cat", "", {"a , a ", "no", ""}, 4},
        {"cat", "concatenate", {"a concatenate, a concatenate", "no", "concatenateconcatenate"}, 4},
        {"a", "aa", {"aa caat, aa caat", "no", "caatcaat"}, 6},
    };
    for (const Case &c : cases) {
        load({"a cat, a cat", "no", "catcat"});
        replace(c.search, c.with);
        run();
        EXPECT_EQ(lines(), c.expected) << c.search << " -> " << c.with;
        EXPECT_EQ(lastReplaceCounts().count, c.count) << c.search << " -> " << c.with;
    }
}

// The count box, as the pause shows it: up to four digits at their own columns, a
// fifth takes the blank column before them, inside the box's frame.
TEST_F(FunctionKeys, ReplaceCountBoxShowsFourAndFiveDigits)
{
    struct Case {
        int count;
        const char *row; // the number's row across the box, frame to frame
    } cases[] = {
        {7, "\xb3     7      \xb3"},
        {9999, "\xb3     9999   \xb3"},
        {10000, "\xb3    10000   \xb3"},
    };
    for (const Case &c : cases) {
        Lines texts;
        for (int left = c.count; left > 0; left -= 250)
            texts.push_back(std::string(static_cast<size_t>(std::min(left, 250)), 'a'));
        load(texts);
        virtualConsole.pauses = 0;
        replace("a", "b");
        run();
        ASSERT_EQ(lastReplaceCounts().count, c.count);
        ASSERT_EQ(virtualConsole.pauses, 1) << c.count;
        std::string row;
        for (int column = 32; column <= 45; column++)
            row += static_cast<char>(virtualConsole.lastPaused.cells[11][column].ch);
        EXPECT_EQ(row, c.row) << c.count;
    }
}

TEST_F(FunctionKeys, ReplaceStartsAtTheCurrentLinesStart)
{
    load({"x", "x", "-x-", "x"});
    win->cursorRow = win->firstTextRow + 2;
    win->cursorColumn = 3; // after the occurrence on this line
    win->horizontalOffset = 0;
    replace("x", "y");
    run();
    EXPECT_EQ(lines(), (Lines{"x", "x", "-y-", "y"}));
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 2) << "the cursor stays";
    EXPECT_EQ(win->cursorColumn, 3);
}

TEST_F(FunctionKeys, ReplaceNothingFoundOrEmptySearch)
{
    load({"abc", "abc"});
    replace("zz", "y");
    pushKeys("<Esc>");
    run();
    EXPECT_EQ(lastMessageShown, errStringNotFound);
    EXPECT_EQ(lastReplaceCounts().count, 0);

    // An empty search string finds nothing (and does not loop).
    lastMessageShown = -1;
    replace("", "y");
    pushKeys("<Esc>");
    run();
    EXPECT_EQ(lastMessageShown, errStringNotFound);
    EXPECT_EQ(lines(), (Lines{"abc", "abc"}));
}

TEST_F(FunctionKeys, ReplaceWithVerifyAsksForEachOccurrence)
{
    load({"ab ab", "xx", "ab"});
    win->settings.verifyMode = 1;
    replace("ab", "Q");
    pushKeys("y<Enter>"); // first: replaced
    pushKeys("n<Enter>"); // second: skipped
    pushKeys("Y<Enter>"); // third: replaced
    run();
    EXPECT_EQ(lines(), (Lines{"Q ab", "xx", "Q"}));
    EXPECT_EQ(lastReplaceCounts().count, 2);
    EXPECT_EQ(win->horizontalOffset, 0);
    EXPECT_EQ(screenRow(1).substr(1, 6), " File ") << "the menu bar is whole again";

    // Esc at the question ends the replacing; what was replaced stays.
    load({"ab ab", "ab"});
    win->settings.verifyMode = 1;
    replace("ab", "Q");
    pushKeys("y<Enter>");
    pushKeys("<Esc>");
    run();
    EXPECT_EQ(lines(), (Lines{"Q ab", "ab"}));

    // Every occurrence skipped: nothing was replaced.
    load({"ab", "ab"});
    win->settings.verifyMode = 1;
    replace("ab", "Q");
    pushKeys("n<Enter>");
    pushKeys("x<Enter>");
    pushKeys("<Esc>");
    run();
    EXPECT_EQ(lines(), (Lines{"ab", "ab"}));
    EXPECT_EQ(lastMessageShown, errStringNotFound);
}

TEST_F(FunctionKeys, VerifyOfAMatchRightOfTheViewRestoresTheView)
{
    std::string longLine(150, '.');
    longLine.replace(120, 2, "ab");
    load({"x", longLine});
    win->settings.verifyMode = 1;
    win->horizontalOffset = 0;
    replace("ab", "Q");
    pushKeys("y<Enter>");
    run();
    EXPECT_EQ(lines()[1].substr(120, 2), "Q.");
    EXPECT_EQ(win->horizontalOffset, 0) << "the offset comes back";
}

TEST_F(FunctionKeys, ReplaceNeverMakesALineLongerThan255)
{
    std::string nearlyFull(250, '-');
    nearlyFull.replace(0, 2, "ab");
    nearlyFull.replace(100, 2, "ab");
    load({nearlyFull, "ab"});
    replace("ab", "abcde");
    pushKeys("<Esc>"); // the message that some were left
    run();
    // The first replacement makes the line 253 long, the second would pass 255.
    std::string expected = nearlyFull;
    expected.replace(0, 2, "abcde");
    EXPECT_EQ(lines()[0], expected) << "the text stays whole";
    EXPECT_EQ(lines()[1], "abcde");
    EXPECT_EQ(lastReplaceCounts().count, 2);
    EXPECT_EQ(lastReplaceCounts().refused, 1);

    // Growing to exactly 255 is allowed.
    std::string exact(250, '-');
    load({exact + "ab"});
    replace("ab", "abcde");
    run();
    EXPECT_EQ(lines()[0].size(), 255u);
    EXPECT_EQ(lastReplaceCounts().refused, 0);
}

// ---- the history list -----------------------------------------------------------------

struct History : ::testing::Test {
    HistoryList list{};
    char buffer[historyEntrySize] = "";
    void SetUp() override
    {
        resetEditorState();
        mouseState.enabled = false;
        strcpy(list.entries[0], "first");
        strcpy(list.entries[1], "second");
    }
    void TearDown() override
    {
        closeMouse();
        mouseState.enabled = true;
    }
};

TEST_F(History, ShowsTheSlotsAndEditsThePickedOne)
{
    // Down goes to "second", six Downs wrap to "first", Up wraps to the sixth, empty
    // slot; letters do nothing in the list.
    pushKeys("<Down*6><Up>n<Enter>");
    pushKeys("new<Enter>");
    std::string before = virtScreenText();
    EXPECT_TRUE(pickFromHistory(promptSearch, buffer, list));
    EXPECT_STREQ(buffer, "new");
    EXPECT_STREQ(list.entries[5], "new") << "the picked slot is overwritten";
    EXPECT_STREQ(list.entries[0], "first") << "the others stay where they are";
    EXPECT_EQ(virtScreenText(), before) << "the box puts the screen back";
}

TEST_F(History, EscapeInThePromptStillKeepsTheEditedText)
{
    pushKeys("<Enter>");
    pushKeys("X");
    pushKeys("<Esc>");
    EXPECT_FALSE(pickFromHistory(promptReplace, buffer, list));
    EXPECT_STREQ(list.entries[0], "Xirst");
}

TEST_F(History, MouseButtonsPickOrLeave)
{
    mouseState.enabled = true;
    ASSERT_TRUE(openMouse(true));
    // A right-button press elsewhere does nothing; on the second entry it picks it.
    virtPushMouse(mouseRightDown, 5, 5);
    virtPushMouse(mouseRightDown, 18, 20); // 0-based row 18: screen row 19
    pushKeys("<Enter>");
    EXPECT_TRUE(pickFromHistory(promptSearch, buffer, list));
    EXPECT_STREQ(buffer, "second");

    // A left-button press anywhere is Esc.
    virtPushMouse(mouseLeftDown, 18, 20);
    EXPECT_FALSE(pickFromHistory(promptSearch, buffer, list));
}

} // namespace
