// The marked line block: copy, move and delete through the Ctrl keys (above, below,
// on and inside the block), the window inside a deleted block, the table limit and
// the F8 marks that make a block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

// A session on lines "L0", "L1", ... in a table of tableSize entries.
struct Blocks : ::testing::Test {
    // Line i gets the text "L" and its own number, so after a command the texts show where each
    // line came from. A small tableSize makes the table limit reachable with few lines.
    void load(int count, int tableSize = defaultMaxLines)
    {
        Lines texts;
        for (int i = 0; i < count; i++)
            texts.push_back("L" + std::to_string(i));
        loadSession(texts, tableSize);
        win->file->fileName = "blocks.txt";
    }
    void TearDown() override { resetSessionTable(); }
    // Sets the marks directly instead of through F8. Both ends are 0-based and belong to the
    // block, so 5 and 7 mark three lines; the caller must pass start no greater than stop.
    void mark(int start, int stop)
    {
        win->blockDefined = 2;
        win->blockStart = start;
        win->blockStop = stop;
    }
    void cursorOn(int line) { win->cursorRow = win->firstTextRow + line - win->topLine; }
    // Runs one command key (in the notation of pushkeys.h) in the command loop, Esc
    // after it for a possible message box (Esc alone does nothing in the editor),
    // then Ctrl+F3.
    void keys(const std::string &key)
    {
        // A test may call this several times and each run ends through Ctrl+F3, so the exit flag
        // is cleared before the loop starts again.
        editorExit = false;
        pushKeys(key + "<Esc><C-F3>");
        // A failed ASSERT here returns from this helper alone; the calling test goes on with its
        // own checks.
        ASSERT_TRUE(runEditor(true, false));
        EXPECT_TRUE(virtualConsole.keys.empty()) << "every key was taken";
    }
    Lines lines() { return sessionLines(); }
};

// Builds the expected lines from the numbers they were loaded with. A negative number stands for
// an empty line: 0, -1, 3 gives "L0", "" and "L3".
Lines named(std::initializer_list<int> numbers)
{
    Lines all;
    for (int n : numbers)
        all.push_back(n < 0 ? "" : "L" + std::to_string(n));
    return all;
}

TEST_F(Blocks, CopyAboveBelowOnAndInsideTheBlock)
{
    struct Case {
        int start, stop, cursor;
        Lines expected;
        int blockStart, blockStop, message;
    } cases[] = {
        {5, 7, 10, named({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 6, 7, 11}), 5, 7, -1},
        {5, 7, 2, named({0, 1, 2, 5, 6, 7, 3, 4, 5, 6, 7, 8, 9, 10, 11}), 8, 10, -1},
        {5, 7, 7, named({0, 1, 2, 3, 4, 5, 6, 7, 5, 6, 7, 8, 9, 10, 11}), 5, 7, -1},
        {5, 7, 6, named({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), 5, 7, errCopyBlockOnSelf},
        {4, 4, 4, named({0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11}), 4, 4, -1},
    };
    for (const Case &c : cases) {
        load(12);
        mark(c.start, c.stop);
        cursorOn(c.cursor);
        keys("<C-F7>");
        EXPECT_EQ(lines(), c.expected) << "block " << c.start << "-" << c.stop << ", cursor " << c.cursor;
        EXPECT_EQ(win->blockStart, c.blockStart) << "cursor " << c.cursor;
        EXPECT_EQ(win->blockStop, c.blockStop) << "cursor " << c.cursor;
        EXPECT_EQ(lastMessageShown, c.message) << "cursor " << c.cursor;
    }
}

TEST_F(Blocks, MoveAboveBelowOnAndInsideTheBlock)
{
    struct Case {
        int start, stop, cursor;
        Lines expected;
        int blockStart, blockStop, message;
    } cases[] = {
        {5, 7, 10, named({0, 1, 2, 3, 4, 8, 9, 10, 5, 6, 7, 11}), 8, 10, -1},
        {5, 7, 2, named({0, 1, 2, 5, 6, 7, 3, 4, 8, 9, 10, 11}), 3, 5, -1},
        {5, 7, 7, named({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), 5, 7, -1},
        {5, 7, 5, named({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), 5, 7, errMoveBlockOnSelf},
        {0, 11, 11, named({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), 0, 11, -1},
    };
    for (const Case &c : cases) {
        load(12);
        mark(c.start, c.stop);
        cursorOn(c.cursor);
        keys("<C-F9>");
        EXPECT_EQ(lines(), c.expected) << "block " << c.start << "-" << c.stop << ", cursor " << c.cursor;
        EXPECT_EQ(win->blockStart, c.blockStart) << "cursor " << c.cursor;
        EXPECT_EQ(win->blockStop, c.blockStop) << "cursor " << c.cursor;
        EXPECT_EQ(win->blockDefined, 2);
        EXPECT_EQ(lastMessageShown, c.message) << "cursor " << c.cursor;
    }
    // The moved block is drawn highlighted on its new rows.
    EXPECT_EQ(virtCell(win->firstTextRow - 1, 0).attr, colours.selectColour);
}

TEST_F(Blocks, DeleteWithTheWindowInsideTheBlock)
{
    load(40);
    mark(5, 7);
    win->topLine = 6;
    cursorOn(20);
    keys("<C-F10>");
    EXPECT_EQ(win->file->lineCount, 37);
    EXPECT_EQ(win->topLine, 5) << "the window starts where the block was";
    EXPECT_EQ(lines()[4], "L4");
    EXPECT_EQ(lines()[5], "L8");
    EXPECT_EQ(win->blockDefined, 0);
    EXPECT_EQ(win->blockStart, -1);
    EXPECT_EQ(virtRowText(win->firstTextRow - 1).substr(0, 3), "L8 ");
    EXPECT_EQ(virtRowText(24).substr(65, 3), "   ") << "Blk is gone";
    // The 37 remaining lines fill entries 0 to 36. The three vacated entries must not keep
    // pointers to texts that now belong to lines further up.
    for (int i = 37; i < 40; i++)
        EXPECT_EQ(win->file->lineTable[i].text, nullptr) << "the entries freed at the end are cleared";

    // A window starting on the block's first line, or above it, stays.
    load(40);
    mark(5, 7);
    win->topLine = 5;
    keys("<C-F10>");
    EXPECT_EQ(win->topLine, 5);
    EXPECT_EQ(lines()[5], "L8");
}

// Copy, move and delete without marks leave the text as it is and give at least two tones but no
// message. Ctrl+F8 is tested apart because it stays silent.
TEST_F(Blocks, CommandsWithoutABlockSoundTheAlarm)
{
    for (const char *key : {"<C-F7>", "<C-F9>", "<C-F10>"}) {
        load(5);
        keys(key);
        EXPECT_EQ(lines(), named({0, 1, 2, 3, 4})) << key;
        ASSERT_GE(virtualConsole.tones.size(), 2u) << key;
        EXPECT_EQ(lastMessageShown, -1);
    }
    load(5);
    keys("<C-F8>");
    EXPECT_TRUE(virtualConsole.tones.empty()) << "Clear without a block does nothing";
}

TEST_F(Blocks, ClearUnmarksAndRedrawsInTheTextColour)
{
    load(5);
    mark(1, 2);
    drawWindow(0, win->firstTextRow);
    ASSERT_EQ(virtCell(win->firstTextRow, 0).attr, colours.selectColour);
    keys("<C-F8>");
    EXPECT_EQ(win->blockDefined, 0);
    EXPECT_EQ(win->blockStart, -1);
    EXPECT_EQ(win->blockStop, -1);
    EXPECT_EQ(virtCell(win->firstTextRow, 0).attr, colours.textColour);
}

// The first F8 sets both ends to the cursor's line and blockDefined to 1; the second completes the
// block and puts the ends in ascending order. A third one shows a message and leaves both marks
// alone.
TEST_F(Blocks, F8MarksStartThenStopThenRefuses)
{
    load(12);
    cursorOn(10);
    keys("<F8>");
    EXPECT_EQ(win->blockDefined, 1);
    EXPECT_EQ(win->blockStart, 10);
    EXPECT_EQ(win->blockStop, 10);
    EXPECT_EQ(virtRowTrimmed(24).substr(65, 3), "Blk");
    cursorOn(5);
    keys("<F8>");
    EXPECT_EQ(win->blockDefined, 2);
    EXPECT_EQ(win->blockStart, 5) << "a stop before the start becomes the start";
    EXPECT_EQ(win->blockStop, 10);
    cursorOn(7);
    keys("<F8>");
    EXPECT_EQ(lastMessageShown, errBlockDefined);
    EXPECT_EQ(win->blockStart, 5);
    EXPECT_EQ(win->blockStop, 10);

    // A single F8 makes a one-line block that the block commands complete.
    load(6);
    cursorOn(2);
    keys("<F8>");
    cursorOn(4);
    keys("<C-F9>");
    EXPECT_EQ(lines(), named({0, 1, 3, 4, 2, 5}));
    EXPECT_EQ(win->blockDefined, 2);
    EXPECT_EQ(win->blockStart, 4);
    EXPECT_EQ(win->blockStop, 4);
}

TEST_F(Blocks, CopyKeepsEmptyLinesEmptyAndCapacitiesEqual)
{
    load(6);
    // The text is released before the entry is overwritten, because the overwrite drops the
    // entry's pointer to it.
    freeLineText(2);
    win->file->lineTable[2] = LineEntry{0, 0, 0, nullptr};
    // Room for 40 characters is far more than "L1" needs, so the equal capacities checked below
    // cannot come from the text's length alone.
    ASSERT_EQ(ensureLineRoom(1, 40), LineResult::done);
    mark(1, 2);
    cursorOn(4);
    keys("<C-F7>");
    EXPECT_EQ(lines(), named({0, 1, -1, 3, 4, 1, -1, 5}));
    EXPECT_EQ(win->file->lineTable[6].text, nullptr) << "a line without storage is copied as one";
    EXPECT_EQ(win->file->lineTable[5].capacity, win->file->lineTable[1].capacity);
    EXPECT_NE(win->file->lineTable[5].text, win->file->lineTable[1].text) << "the copy has storage of its own";
}

TEST_F(Blocks, CopyBelowTheFileExtendsItToTheCursor)
{
    load(4);
    mark(0, 1);
    cursorOn(6);
    keys("<C-F7>");
    EXPECT_EQ(lines(), named({0, 1, 2, 3, -1, -1, -1, 0, 1}));
}

// The check counts every entry the copy would need. Ten lines and three copied ones make 13, too
// many for 12 entries.
TEST_F(Blocks, CopyThatDoesNotFitTheTableIsRefused)
{
    load(10, 12);
    mark(0, 2);
    cursorOn(9);
    keys("<C-F7>");
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    EXPECT_EQ(lines(), named({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "nothing is copied, nothing lost";

    // The same with the cursor below the file: the file is not extended either.
    load(8, 12);
    mark(0, 2);
    cursorOn(10);
    keys("<C-F7>");
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    EXPECT_EQ(win->file->lineCount, 8);

    // A copy that exactly fills the table is made.
    load(9, 12);
    mark(0, 2);
    cursorOn(4);
    keys("<C-F7>");
    EXPECT_EQ(lastMessageShown, -1);
    EXPECT_EQ(lines(), named({0, 1, 2, 3, 4, 0, 1, 2, 5, 6, 7, 8}));

    // A move needs no free entries, even in a full table.
    load(12, 12);
    mark(0, 2);
    cursorOn(11);
    keys("<C-F9>");
    EXPECT_EQ(lastMessageShown, -1);
    EXPECT_EQ(lines(), named({3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2}));
}

// deleteBlock returns the number of removed lines and clears the entries freed at the end, but
// changes neither the marks nor lineCount. A caller has to subtract the result itself, as this
// test does.
TEST_F(Blocks, DeleteBlockLeavesMarksAndCountToTheCaller)
{
    load(6);
    mark(4, 5);
    win->currentLine = 0;
    EXPECT_EQ(deleteBlock(), 2);
    EXPECT_EQ(win->blockStart, 4);
    EXPECT_EQ(win->file->lineCount, 6);
    win->file->lineCount -= 2;
    EXPECT_EQ(lines(), named({0, 1, 2, 3}));
    EXPECT_EQ(win->file->lineTable[4].text, nullptr);
    EXPECT_EQ(win->file->lineTable[5].text, nullptr);
}

// The span starts at column 2 and ends before column 5, so it holds three characters. Cursor
// column 3 is position 2, just after "L0", and the copy is appended there.
TEST_F(Blocks, CtrlF5CopiesTheSpanButNeverPast255)
{
    load(3);
    std::string full(253, 'x');
    strcpy(win->file->lineTable[2].text, "abcdef");
    mouseSpan.marked = true;
    mouseSpan.row = win->firstTextRow + 2;
    mouseSpan.startColumn = 2; // "bcd"
    mouseSpan.endColumn = 5;
    cursorOn(0);
    win->cursorColumn = 3;
    keys("<C-F5>");
    EXPECT_EQ(lines()[0], "L0bcd");
    EXPECT_FALSE(mouseSpan.marked);

    // Into a line that would pass 255 characters: refused with a beep, text whole.
    load(3);
    // The line was loaded with two characters, so it needs room before the long text is written.
    // Its 253 characters and the span's three would make 256.
    ASSERT_EQ(ensureLineRoom(0, 253), LineResult::done);
    strcpy(win->file->lineTable[0].text, full.c_str());
    strcpy(win->file->lineTable[2].text, "abcdef");
    mouseSpan.marked = true;
    mouseSpan.row = win->firstTextRow + 2;
    mouseSpan.startColumn = 2;
    mouseSpan.endColumn = 5;
    cursorOn(0);
    // This key waits in the queue ahead of Ctrl+F5. Insert mode matters, since in overwrite mode
    // the copy replaces the rest of the line and would not have to lengthen it.
    pushKeys("<Ins>"); // insert mode
    keys("<C-F5>");
    EXPECT_EQ(lines()[0], full);
    EXPECT_FALSE(virtualConsole.tones.empty());

    // Ctrl+F6 joins the next line at the cursor.
    load(3);
    cursorOn(0);
    // Column 2 is position 1: "L" stays, the "0" after it goes, and "L1" follows, which gives
    // "LL1".
    win->cursorColumn = 2;
    keys("<C-F6>");
    EXPECT_EQ(lines(), (Lines{"LL1", "L2"}));
}

} // namespace
