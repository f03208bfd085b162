// The line table and its operations, and the text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/ui/reports.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

// A fresh table of `lines` entries with `count` lines holding the texts "L0", "L1", ...
void makeTable(int lines, int count)
{
    resetEditorState(lines);
    win->file->lineCount = count;
    // No entry has index -1, so none of the lines stored below is the current one; a test that
    // needs a current line sets it afterwards.
    win->currentLine = -1;
    for (int i = 0; i < count; i++) {
        std::string text = "L" + std::to_string(i);
        // The extra byte holds the terminating zero: "L0" asks for 3. A failed ASSERT returns only
        // from this helper, not from the test that called it.
        ASSERT_TRUE(allocateLine(static_cast<int>(text.size()) + 1, i));
        strcpy(win->file->lineTable[i].text, text.c_str());
    }
}

std::string lineText(int i)
{
    return win->file->lineTable[i].text == nullptr ? std::string("<none>") : std::string(win->file->lineTable[i].text);
}

TEST(LineStore, AllocateRoundsToMultiplesOf16)
{
    makeTable(10, 0);
    // The capacity is the next multiple of 16 above the length, even when the length is itself a
    // multiple: 15 gives 16, but 16 gives 32.
    struct { int length; int capacity; } cases[] = {{15, 16}, {16, 32}, {1, 16}, {31, 32}, {32, 48}, {255, 256}};
    for (auto c : cases) {
        ASSERT_TRUE(allocateLine(c.length, 0));
        EXPECT_EQ(win->file->lineTable[0].capacity, c.capacity) << "length " << c.length;
        freeLineText(0);
    }
    // Length 0 is the exception to the rounding: the entry gets no block at all, where the rule
    // above would give 16 bytes.
    ASSERT_TRUE(allocateLine(0, 0));
    EXPECT_EQ(win->file->lineTable[0].capacity, 0);
    EXPECT_EQ(win->file->lineTable[0].text, nullptr);
}

TEST(LineStore, EnsureLineRoomGrowsOnlyWhenNeededAndKeepsText)
{
    makeTable(10, 1);
    win->currentLine = 0;
    freeLineText(0);
    allocateLine(0, 0);
    ASSERT_TRUE(allocateLine(15, 0)); // 16 bytes
    strcpy(win->file->lineTable[0].text, "hello");
    // The length asked for leaves out the terminating zero. 14 characters need 15 bytes and stay
    // in the block of 16; 15 characters need 16, which the rounding takes to 32.
    ASSERT_EQ(ensureLineRoom(0, 14), LineResult::done);
    EXPECT_EQ(win->file->lineTable[0].capacity, 16);
    ASSERT_EQ(ensureLineRoom(0, 15), LineResult::done);
    EXPECT_EQ(win->file->lineTable[0].capacity, 32);
    EXPECT_EQ(lineText(0), "hello");
    EXPECT_EQ(win->currentText, win->file->lineTable[0].text) << "the current line's cache follows the new block";

    // A line without storage gets its first block.
    ASSERT_EQ(insertLineAfter(0), LineResult::done);
    ASSERT_EQ(ensureLineRoom(1, 20), LineResult::done);
    EXPECT_EQ(win->file->lineTable[1].capacity, 32);
    EXPECT_EQ(lineText(1), "");
}

TEST(LineStore, InsertLineAfterMovesRecordsDown)
{
    makeTable(10, 3);
    // After the last line there is nothing to move: the count rises and the new entry has no text.
    ASSERT_EQ(insertLineAfter(2), LineResult::done); // append
    EXPECT_EQ(win->file->lineCount, 4);
    EXPECT_EQ(lineText(2), "L2");
    EXPECT_EQ(lineText(3), "<none>");

    ASSERT_EQ(insertLineAfter(0), LineResult::done);
    EXPECT_EQ(win->file->lineCount, 5);
    EXPECT_EQ(lineText(0), "L0");
    EXPECT_EQ(lineText(1), "<none>");
    EXPECT_EQ(lineText(2), "L1");
    EXPECT_EQ(lineText(3), "L2");
    EXPECT_EQ(lineText(4), "<none>");
}

TEST(LineStore, InsertLineAfterRefusesFullTableWithMessage)
{
    makeTable(3, 3);
    pushKeys("<Esc>"); // acknowledges the error box
    // With 3 lines in a table limited to 3 there is no entry to move the last record into, so the
    // refusal has to come before anything is moved.
    EXPECT_FALSE(checkLineResult(insertLineAfter(0))); // as a command refuses it
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    EXPECT_EQ(win->file->lineCount, 3);
    EXPECT_EQ(lineText(0), "L0");
    EXPECT_EQ(lineText(1), "L1");
    EXPECT_EQ(lineText(2), "L2");
}

TEST(LineStore, RemoveLineClosesUpTheLineAfterIndex)
{
    makeTable(10, 4);
    freeLineText(1);
    win->file->lineTable[1] = win->file->lineTable[2]; // deleting line 1: its successor takes its place
    // The index is that of the line kept: the record after it is the one dropped. Before the call
    // L2 stands in entries 1 and 2, and moving L3 up over the second copy leaves one owner for
    // that text.
    removeLine(1);
    EXPECT_EQ(win->file->lineCount, 3);
    EXPECT_EQ(lineText(0), "L0");
    EXPECT_EQ(lineText(1), "L2");
    EXPECT_EQ(lineText(2), "L3");
    EXPECT_EQ(lineText(3), "<none>");

    freeLineText(2);
    removeLine(2); // the last line: nothing moves
    EXPECT_EQ(win->file->lineCount, 2);
    EXPECT_EQ(lineText(2), "<none>");
}

TEST(LineStore, RemoveLineInAFullTableStaysInsideIt)
{
    // With every entry in use there is no empty record past the file to move up.
    makeTable(4, 4);
    freeLineText(1);
    win->file->lineTable[1] = win->file->lineTable[2];
    removeLine(1);
    EXPECT_EQ(win->file->lineCount, 3);
    EXPECT_EQ(lineText(1), "L2");
    EXPECT_EQ(lineText(2), "L3");
    EXPECT_EQ(lineText(3), "<none>");
}

TEST(LineStore, ReleaseAllLinesEmptiesTheTable)
{
    makeTable(10, 5);
    // Only the texts and the count go; the loop below still reads the old entries, so the table
    // itself has to remain.
    releaseAllLines();
    EXPECT_EQ(win->file->lineCount, 0);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(win->file->lineTable[i].text, nullptr);
}

// The table holds what the file has reached: a fresh one is small, storing a line
// far down grows it (the lines before kept), an index past it reads as an empty
// line, and it never grows past maxLines.
TEST(LineStore, TheTableGrowsAsLinesComeUpToMaxLines)
{
    makeTable(5000, 3);
    // tableSize counts the entries allocated so far, while the 5000 given to makeTable is only the
    // limit.
    int fresh = win->file->tableSize;
    EXPECT_LT(fresh, 5000) << "a short file costs no full table";
    EXPECT_EQ(lineText(2), "L2");
    // The editor's own lineText accepts an index past the table; the helper of the same name above
    // would read outside the array.
    EXPECT_EQ(::lineText(4000), nullptr) << "past the entries allocated: an empty line";
    EXPECT_EQ(lineEntry(4000).capacity, 0);

    ASSERT_TRUE(storeReadLine(4000, "far", 3));
    EXPECT_GT(win->file->tableSize, 4000);
    EXPECT_LE(win->file->tableSize, 5000);
    EXPECT_EQ(lineText(4000), "far");
    EXPECT_EQ(lineText(0), "L0") << "the lines before survive the growth";
    EXPECT_EQ(lineText(3999), "<none>") << "the entries between are empty";
    freeLineText(4000);
    clearLineEntry(4000);

    EXPECT_TRUE(reserveLines(5000));
    EXPECT_FALSE(reserveLines(5001)) << "never past maxLines";
    EXPECT_EQ(win->file->tableSize, 5000);

    // The cursor past the file, beyond the entries allocated: typing there grows it.
    makeTable(5000, 1);
    // The file has one line, so the cursor is far past its end. Making room gives the line its
    // storage, and extendFileToCursor then raises the count to 3000 + 1.
    win->currentLine = 3000;
    ASSERT_EQ(ensureLineRoom(3000, 4), LineResult::done);
    ASSERT_TRUE(extendFileToCursor());
    EXPECT_EQ(win->file->lineCount, 3001);
    EXPECT_NE(win->currentText, nullptr);
}

// Opening and closing many lines at once: the records move as a whole, in the
// order they had, and the count is the caller's.
TEST(LineStore, OpenAndCloseLinesMoveTheRecordsAtOnce)
{
    makeTable(10, 4);
    // Opens three entries in front of index 1, so L1 moves from 1 to 4. The count has to be raised
    // by the caller before later calls can go by it.
    ASSERT_EQ(openLines(1, 3), LineResult::done);
    EXPECT_EQ(win->file->lineCount, 4) << "left to the caller";
    win->file->lineCount += 3;
    std::vector<std::string> texts;
    for (int i = 0; i < 7; i++)
        texts.push_back(lineText(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"L0", "<none>", "<none>", "<none>", "L1", "L2", "L3"}));

    EXPECT_EQ(openLines(7, 4), LineResult::tableFull) << "7 + 4 lines pass a table of 10";
    EXPECT_EQ(win->file->lineCount, 7);
    // 9 + 1 just reaches the limit of 10, and with 7 lines in the file no record has to move.
    ASSERT_EQ(openLines(9, 1), LineResult::done) << "after the file: up to the table's end";

    // The count is still 7 here and is lowered only afterwards: L1 to L3 move from entries 4 to 6
    // back to 1 to 3.
    closeLines(1, 3);
    win->file->lineCount -= 3;
    texts.clear();
    for (int i = 0; i < 5; i++)
        texts.push_back(lineText(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"L0", "L1", "L2", "L3", "<none>"}));
    EXPECT_EQ(win->file->lineTable[6].text, nullptr) << "the entries left free are cleared";

    // Each element names the old index of the line that goes to that place, so 3 in front brings
    // L3 to the top. Read the other way round, the list would give L1, L3, L2, L0.
    int order[] = {3, 0, 2, 1};
    reorderLines(0, order, 4);
    texts.clear();
    for (int i = 0; i < 4; i++)
        texts.push_back(lineText(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"L3", "L0", "L2", "L1"}));
}

TEST(LineStore, CheckCurrentLine)
{
    makeTable(10, 2);
    win->currentLine = 1;
    EXPECT_TRUE(checkCurrentLine());
    // Indexes start at 0, so with two lines an index equal to the count is already outside the
    // file.
    win->currentLine = 2;
    pushKeys("<Esc>");
    EXPECT_FALSE(checkCurrentLine());
    EXPECT_EQ(lastMessageShown, errIllegalLine);
}

TEST(Positions, ColumnsAndTextPositions)
{
    // Screen columns count from 1 and text positions from 0: column 1 at offset 10 is 1 + 10 - 1 =
    // 10, and column 79 at offset 175 is 253.
    win->horizontalOffset = 10;
    EXPECT_EQ(textPosition(1), 10);
    EXPECT_EQ(screenColumn(10), 1);
    win->horizontalOffset = 175;
    EXPECT_EQ(textPosition(79), 253);
    // The window outlives this test, so the offset is put back for whatever runs next.
    win->horizontalOffset = 0;
}

TEST(TextHelpers, InsertText)
{
    // A position equal to the length appends; one further is refused with -1 and the buffer stays
    // as it was.
    struct { const char *text; const char *piece; int position; int result; const char *after; } cases[] = {
        {"abcd", "XY", 0, 0, "XYabcd"},
        {"abcd", "XY", 2, 0, "abXYcd"},
        {"abcd", "XY", 4, 0, "abcdXY"},
        {"abcd", "XY", 5, -1, "abcd"},
        {"", "Z", 0, 0, "Z"},
    };
    for (auto c : cases) {
        char buffer[300];
        strcpy(buffer, c.text);
        EXPECT_EQ(insertText(buffer, c.piece, c.position), c.result) << c.text << " @" << c.position;
        EXPECT_STREQ(buffer, c.after);
    }
}

TEST(TextHelpers, InsertTextNeverBuildsALineOf256)
{
    char buffer[300];
    std::string line(254, 'a');
    strcpy(buffer, line.c_str());
    EXPECT_EQ(insertText(buffer, "b", 10), 0);
    EXPECT_EQ(strlen(buffer), 255u);
    EXPECT_EQ(insertText(buffer, "c", 10), -1) << "a 256th character is refused";
    EXPECT_EQ(strlen(buffer), 255u);
    // The first insertion is still in place, so the refused one moved nothing.
    EXPECT_EQ(buffer[10], 'b');
}

TEST(TextHelpers, DeleteFindAndFindChar)
{
    char buffer[32];
    strcpy(buffer, "abcdef");
    EXPECT_EQ(deleteText(buffer, 1, 2), 0);
    EXPECT_STREQ(buffer, "adef");
    // A count past the end is cut to what is left, here "ef".
    EXPECT_EQ(deleteText(buffer, 2, 100), 0);
    EXPECT_STREQ(buffer, "ad");
    // Position 2 is now the end of "ad". Unlike insertText, deleteText refuses a position equal to
    // the length.
    EXPECT_EQ(deleteText(buffer, 2, 1), -1);
    EXPECT_EQ(deleteText(buffer, -1, 1), -1);
    EXPECT_STREQ(buffer, "ad");

    EXPECT_EQ(findText("hello world", "o w"), 4);
    EXPECT_EQ(findText("hello", "xyz"), -1);
    // An empty text has no match even for an empty piece, where strstr would report one at the
    // start.
    EXPECT_EQ(findText("", ""), -1);
    EXPECT_EQ(findChar("hello", 'l'), 2);
    EXPECT_EQ(findChar("hello", 'z'), -1);
    // The terminating zero does not count as part of the text, whereas strchr would find it.
    EXPECT_EQ(findChar("hello", '\0'), -1);
}

} // namespace
