// The cursor and editing keys, the undelete ring, Delete Word, Delete Line and Join,
// and the span operations, run through the command loop with scripted keys where a
// key exists and called directly otherwise.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/cursor.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

// Tests here either send keys through the command loop or call an operation directly. Direct calls
// rely on currentLine, currentText and currentLength, so sync must run after the cursor or the
// text has changed; load, at and keys end with it. Ring, span and insert mode are global state,
// which is why each test sets up what it needs.
struct Cursor : ::testing::Test {
    void SetUp() override
    {
        resetEditorState();
        for (auto &entry : undeleteRing.texts)
            entry[0] = '\0';
        // With the index on the last slot, the first deletion of a test wraps round to slot 0,
        // where the Del test looks for it.
        undeleteRing.index = undeleteEntries - 1;
        mouseSpan.marked = false;
    }
    // One test shrinks maxLines to 10; without this the tests after it would load their sessions
    // into that small table.
    void TearDown() override { maxLines = defaultMaxLines; }
    // A fresh session with these lines, the cursor on row 3, column 1.
    void load(std::initializer_list<std::string> texts)
    {
        // The table gets the present maxLines, so a test that wants a shorter table sets maxLines
        // before it calls load.
        loadSession(Lines(texts), maxLines);
        win->file->fileName = "abc";
        sync();
    }
    // The command loop's view of the current line, for the operations called directly.
    void sync()
    {
        win->currentLine = win->topLine + win->cursorRow - win->firstTextRow;
        win->currentText = lineText(win->currentLine);
        // An empty line may have no storage at all, so a null text counts as length 0 instead of
        // being passed to strlen.
        win->currentLength = win->currentText == nullptr ? 0 : static_cast<int>(strlen(win->currentText));
    }
    // Runs the command loop over the keys (in the notation of pushkeys.h); Ctrl+F3
    // ends it.
    void keys(const std::string &notation)
    {
        pushKeys(notation + "<C-F3>");
        // The Ctrl+F3 that ended an earlier run would otherwise still count, as tests call keys
        // many times.
        editorExit = false;
        ASSERT_TRUE(runEditor(true, false));
        // The loop may have moved the cursor or replaced the text, so the view is refreshed for
        // checks and direct calls that follow.
        sync();
    }
    // The text position is column + offset - 1, counted from 0: column 79 at offset 120 is
    // position 198. Since this ends with sync, a test that also changes cursorRow does so before
    // the call.
    void at(int column, int offset = 0)
    {
        win->cursorColumn = column;
        win->horizontalOffset = offset;
        sync();
    }
    std::string line(int i) { return lineAt(i); }
    // The text columns of a screen row (1-based), trailing blanks removed.
    std::string shown(int row)
    {
        std::string text = virtRowText(row - 1).substr(0, 79);
        // On a blank row find_last_not_of returns npos; adding 1 wraps it to 0, so the whole text
        // is erased and the result is empty.
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    // Counts the tones so far. A test whose session may already have sounded one compares the
    // counts before and after a command.
    size_t beeps() { return virtualConsole.tones.size(); }
};

// The character at position p is the letter p % 26 of the alphabet, so the text on screen tells
// how far the view is shifted: at offset 11 a row begins with "lmn".
std::string letters(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// The wanted place is the position equal to the length: offset 123 and column 78 make 200. At the
// greatest offset, 175, column 79 reaches only position 253, so a line of 255 characters keeps its
// end out of reach.
TEST_F(Cursor, EndLandsJustAfterTheLastCharacter)
{
    struct {
        int length, offset;
        int wantOffset, wantColumn;
    } cases[] = {
        {200, 0, 123, 78}, // the end is brought into view
        {10, 30, 30, 1},   // a short line's end left of the view: column 1, the view stays
        {10, 0, 0, 11},
        {78, 0, 0, 79},
        {255, 0, 175, 79}, // beyond the furthest view: as near the end as the cursor gets
    };
    for (auto c : cases) {
        load({letters(c.length)});
        at(5, c.offset);
        keys("<End>");
        EXPECT_EQ(win->horizontalOffset, c.wantOffset) << "length " << c.length;
        EXPECT_EQ(win->cursorColumn, c.wantColumn) << "length " << c.length;
    }
}

// At column 78 Right shifts the view by one and leaves the cursor's column alone, until offset 175
// stops it.
TEST_F(Cursor, RightAndLeftAtTheViewsEdges)
{
    load({letters(250)});
    at(78, 175);
    keys("<Right>");
    EXPECT_EQ(win->horizontalOffset, 175);
    EXPECT_EQ(win->cursorColumn, 78);
    at(78, 10);
    keys("<Right>");
    EXPECT_EQ(win->horizontalOffset, 11);
    EXPECT_EQ(win->cursorColumn, 78);
    EXPECT_EQ(shown(3).substr(0, 3), "lmn") << "the window shows the shifted view";
    at(1, 2);
    // The first two presses bring the offset from 2 to 0; the third finds the cursor at position 0
    // and changes nothing.
    keys("<Left*3>");
    EXPECT_EQ(win->horizontalOffset, 0);
    EXPECT_EQ(win->cursorColumn, 1);
}

// The view may start no later than maxLines - windowRows, so that the last window row is still a
// table entry. Down on the bottom row and PgDn both have to keep this limit.
TEST_F(Cursor, VerticalMovesStayInsideTheTable)
{
    load({"a", "b", "c"});
    win->topLine = maxLines - win->windowRows;
    win->cursorRow = win->bottomRow - 1;
    keys("<Down>");
    EXPECT_EQ(win->topLine, maxLines - win->windowRows);
    EXPECT_EQ(win->cursorRow, win->bottomRow - 1);
    // The view is five lines short of its limit, less than a page, so PgDn has to stop at the
    // limit.
    win->topLine = maxLines - win->windowRows - 5;
    keys("<PgDn>");
    EXPECT_EQ(win->topLine, maxLines - win->windowRows) << "PgDn stops at the table's end";
    EXPECT_EQ(win->cursorRow, win->firstTextRow);

    // A table shorter than the window: the view cannot move, the cursor stops on the
    // table's last line.
    maxLines = 10;
    load({"a", "b"});
    win->cursorRow = win->firstTextRow + 8;
    keys("<Down*3>");
    EXPECT_EQ(win->topLine, 0);
    EXPECT_EQ(win->currentLine, 9);
    keys("<PgDn>");
    EXPECT_EQ(win->topLine, 0);
    win->cursorRow = win->firstTextRow + 9;
    keys("<Enter>");
    EXPECT_EQ(win->currentLine, 9) << "Enter stays in the table too";
}

TEST_F(Cursor, UpDownAndPagesMoveTheView)
{
    load({"l0", "l1", "l2"});
    win->cursorRow = win->bottomRow - 1;
    keys("<Down>");
    EXPECT_EQ(win->topLine, 1);
    EXPECT_EQ(win->cursorRow, win->bottomRow - 1);
    EXPECT_EQ(shown(3), "l1") << "the rows scrolled up";
    win->cursorRow = win->firstTextRow;
    keys("<Up>");
    EXPECT_EQ(win->topLine, 0);
    EXPECT_EQ(shown(3), "l0");
    keys("<Up>");
    EXPECT_EQ(win->topLine, 0);
    EXPECT_EQ(win->cursorRow, win->firstTextRow);
    win->topLine = 30;
    keys("<PgUp>");
    EXPECT_EQ(win->topLine, 10);
    keys("<PgUp*2>");
    EXPECT_EQ(win->topLine, 0);
    win->cursorRow = 7;
    win->cursorColumn = 9;
    keys("<C-Home>");
    EXPECT_EQ(win->topLine, 4);
    EXPECT_EQ(win->cursorRow, win->firstTextRow);
    EXPECT_EQ(win->cursorColumn, 1);
    keys("<C-PgDn>");
    EXPECT_EQ(win->topLine, 0) << "a file shorter than the window";
    // Raising the count is enough for Ctrl+PgDn, which has to find the last page from the count;
    // the added lines have no text.
    win->file->lineCount = 50;
    keys("<C-PgDn>");
    EXPECT_EQ(win->topLine, 29);
    win->cursorColumn = 9;
    // Home goes to the first row of the window, not of the file, so topLine stays 29.
    keys("<Home>");
    EXPECT_EQ(win->cursorRow, win->firstTextRow);
    EXPECT_EQ(win->cursorColumn, 1);
    EXPECT_EQ(win->topLine, 29);
}

// The words start at positions 0, 6 and 13. Ctrl+Left from inside a word stops at that word's own
// start first, and a run of several blanks counts as one gap.
TEST_F(Cursor, WordMoves)
{
    load({"alpha beta   gamma"});
    at(9); // inside "beta"
    keys("<C-Left>");
    EXPECT_EQ(textPosition(win->cursorColumn), 6);
    keys("<C-Left>");
    EXPECT_EQ(textPosition(win->cursorColumn), 0);
    keys("<C-Left>");
    EXPECT_EQ(textPosition(win->cursorColumn), 0);
    keys("<C-Right>");
    EXPECT_EQ(textPosition(win->cursorColumn), 6);
    keys("<C-Right>");
    EXPECT_EQ(textPosition(win->cursorColumn), 13);
    keys("<C-Right>");
    EXPECT_EQ(textPosition(win->cursorColumn), 13) << "no word after the last one";
    at(40);
    keys("<C-Left>");
    EXPECT_EQ(textPosition(win->cursorColumn), 13) << "from beyond the end: the last word";
}

TEST_F(Cursor, WordMovesAcrossTheViewsEdges)
{
    // Words of 9 letters and a blank: word k starts at 10 k.
    std::string text;
    for (int i = 0; i < 12; i++)
        text += "wwwwwwwww ";
    text += "end";
    load({text});
    // Position 80 is just outside the first view, whose column 78 shows position 77. The line has
    // 123 characters, so the new offset is 46 and the cursor stands in column 35.
    at(71); // position 70
    keys("<C-Right>");
    EXPECT_EQ(textPosition(win->cursorColumn), 80);
    EXPECT_GE(win->cursorColumn, 1);
    EXPECT_LE(win->cursorColumn, 78);
    EXPECT_EQ(win->horizontalOffset, static_cast<int>(text.size()) - 77) << "the line's end comes into view";
    // The cursor is already on the start of the word at 50, so Ctrl+Left goes to 40. That lies
    // left of the view, and the view then starts exactly there.
    at(1, 50);
    keys("<C-Left>");
    EXPECT_EQ(textPosition(win->cursorColumn), 40);
    EXPECT_EQ(win->cursorColumn, 1);
    EXPECT_EQ(win->horizontalOffset, 40);

    // A far-off end: the cursor stays visible on the word it reached.
    std::string far(240, 'x');
    far.replace(0, 80, std::string(79, 'a') + " ");
    // Showing the end of these 240 characters, as the test above expects for the shorter line,
    // would need offset 163 and hide position 80. The cursor's word must win over the line's end.
    load({far});
    at(5);
    keys("<C-Right>");
    EXPECT_EQ(textPosition(win->cursorColumn), 80);
    EXPECT_GE(win->cursorColumn, 1);
    EXPECT_LE(win->cursorColumn, 78);
}

// Del and Backspace release a line's storage when its last character goes, so an emptied line has
// a null text rather than an empty string.
TEST_F(Cursor, DelAndBackspace)
{
    load({"x", "abc"});
    keys("<Del>");
    EXPECT_EQ(win->file->lineTable[0].text, nullptr) << "a one-character line is released";
    EXPECT_EQ(shown(3), "");
    EXPECT_STREQ(undeleteRing.texts[0], "x");
    win->cursorRow = 4;
    // Column 4 is position 3, just after "abc", where there is nothing to delete. The unchanged
    // ring index proves that no empty entry was pushed.
    at(4);
    int index = undeleteRing.index;
    keys("<Del>");
    EXPECT_EQ(line(1), "abc") << "Del after the end changes nothing";
    EXPECT_EQ(undeleteRing.index, index) << "and pushes nothing";
    at(2);
    keys("<Del>");
    EXPECT_EQ(line(1), "ac");
    EXPECT_EQ(shown(4), "ac");

    load({"abc"});
    keys("<BS>");
    EXPECT_EQ(line(0), "abc") << "Backspace at position 0";
    // Position 6 is three beyond the end, so three presses bring the cursor to position 3 without
    // touching the text; the fourth deletes the "c".
    at(7);
    keys("<BS*3>");
    EXPECT_EQ(line(0), "abc") << "beyond the end Backspace only moves";
    EXPECT_EQ(win->cursorColumn, 4);
    keys("<BS>");
    EXPECT_EQ(line(0), "ab");
    EXPECT_EQ(shown(3), "ab");
    keys("<BS*2>");
    EXPECT_EQ(win->file->lineTable[0].text, nullptr);
    at(1, 3);
    keys("<BS>");
    EXPECT_EQ(win->horizontalOffset, 2) << "at the left edge the view shifts";
    EXPECT_EQ(win->cursorColumn, 1);
}

// Ctrl+End takes the character under the cursor too: from position 5 of "hello world" it removes "
// world", blank included.
TEST_F(Cursor, CtrlEndDeletesToTheEndOfTheLine)
{
    load({"hello world", "second"});
    at(6);
    keys("<C-End>");
    EXPECT_EQ(line(0), "hello");
    EXPECT_EQ(shown(3), "hello");
    EXPECT_STREQ(undeleteRing.texts[undeleteRing.index], " world");
    win->cursorRow = 4;
    at(1);
    keys("<C-End>");
    EXPECT_EQ(win->file->lineTable[1].text, nullptr) << "from position 0 the line is released";
    win->cursorRow = 3;
    at(6);
    // Both texts go in at position 5 and the cursor does not move past them. "second" returns
    // first and " world" then lands in front of it.
    keys("<A-F2*2>");
    EXPECT_EQ(line(0), "hello worldsecond") << "kind-1 texts come back at the cursor, newest first";
}

// Tab stops at a column within the text columns or does not move at all; Shift+Tab stops at column
// 1.
TEST_F(Cursor, TabMovesToTheTabStops)
{
    load({"x"});
    at(3);
    keys("<Tab>");
    EXPECT_EQ(win->cursorColumn, 5);
    at(78);
    keys("<Tab>");
    EXPECT_EQ(win->cursorColumn, 78) << "the next stop, 80, is beyond the text columns";
    at(5);
    keys("<S-Tab>");
    EXPECT_EQ(win->cursorColumn, 1);
    keys("<S-Tab>");
    EXPECT_EQ(win->cursorColumn, 1);
    // The list ends with -1 and is unsorted on purpose. From column 15 Shift+Tab goes to 1
    // although 12 is nearer, so the stored order decides.
    int16_t stops[] = {1, 20, 12, -1};
    memcpy(win->settings.tabStops, stops, sizeof stops);
    at(15);
    keys("<Tab>");
    EXPECT_EQ(win->cursorColumn, 20) << "the first greater stop in stored order";
    at(15);
    keys("<S-Tab>");
    EXPECT_EQ(win->cursorColumn, 1);
}

TEST_F(Cursor, EnterAndEscReturnToColumnOne)
{
    load({letters(120), "b"});
    at(30, 40);
    keys("<Enter>");
    EXPECT_EQ(win->cursorRow, 4);
    EXPECT_EQ(win->cursorColumn, 1);
    EXPECT_EQ(win->horizontalOffset, 0);
    EXPECT_EQ(line(1), "b") << "Enter never splits a line";
    EXPECT_EQ(win->file->lineCount, 2);
    // On the bottom row there is no row left to move to, so Enter scrolls the view by one line and
    // the cursor keeps its row.
    win->cursorRow = win->bottomRow - 1;
    keys("<Enter>");
    EXPECT_EQ(win->topLine, 1);
    EXPECT_EQ(win->cursorRow, win->bottomRow - 1);
    at(12, 7);
    keys("<Esc>");
    EXPECT_EQ(win->horizontalOffset, 0);
    EXPECT_EQ(win->cursorColumn, 1);
}

// From position 2 the three blanks, "word" and one blank go, eight characters in all, and they
// enter the ring as one text.
TEST_F(Cursor, DeleteWordTakesTheBlanksTheWordAndOneBlank)
{
    load({"ab   word next"});
    at(3);
    deleteWord();
    EXPECT_EQ(line(0), "abnext");
    EXPECT_STREQ(undeleteRing.texts[undeleteRing.index], "   word ");
    EXPECT_EQ(undeleteRing.kinds[undeleteRing.index], undeleteWithinLine);
    // deleteWord works on the current text and its length, both changed by the call before, so
    // they are read again between direct calls.
    sync();
    deleteWord();
    EXPECT_EQ(line(0), "ab") << "the last word: the line ends at the cursor";
    EXPECT_EQ(shown(3), "ab");
    int index = undeleteRing.index;
    sync();
    deleteWord();
    EXPECT_EQ(undeleteRing.index, index) << "nothing after the cursor";
}

TEST_F(Cursor, DeleteLineAndUndeleteIt)
{
    load({"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9", "l10"});
    win->cursorRow = 5;
    sync();
    deleteLine(deleteCurrentLine);
    EXPECT_EQ(win->file->lineCount, 9);
    EXPECT_EQ(line(2), "l4");
    EXPECT_EQ(shown(5), "l4");
    EXPECT_EQ(shown(11), "l10");
    EXPECT_EQ(shown(12), "");
    keys("<A-F2>");
    EXPECT_EQ(win->file->lineCount, 10);
    EXPECT_EQ(line(2), "l4");
    EXPECT_EQ(line(3), "l3") << "given back after the current line";

    load({"a", "last"});
    win->cursorRow = 4;
    sync();
    deleteLine(deleteCurrentLine);
    EXPECT_EQ(win->file->lineCount, 1);
    EXPECT_EQ(win->file->lineTable[1].text, nullptr);
}

// Join cuts the line at the cursor, pushes the cut end and appends the next line. At position 3
// "abc" stays, "def" goes into the ring as a line of its own, and "xyz" takes its place.
TEST_F(Cursor, JoinReplacesTheRestOfTheLineByTheNext)
{
    load({"abcdef", "xyz", "tail"});
    at(4);
    deleteLine(joinNextLine);
    EXPECT_EQ(line(0), "abcxyz");
    EXPECT_EQ(line(1), "tail");
    EXPECT_EQ(win->file->lineCount, 2);
    keys("<A-F2>");
    EXPECT_EQ(line(1), "def") << "the removed end comes back as a new line";
    EXPECT_EQ(line(2), "tail");

    load({"ab", "xyz"});
    // Position 5 lies beyond "ab", so three blanks bring the text up to the cursor before "xyz" is
    // appended.
    at(6);
    deleteLine(joinNextLine);
    EXPECT_EQ(line(0), "ab   xyz") << "a short line is padded up to the cursor";
    EXPECT_STREQ(undeleteRing.texts[undeleteRing.index], " ") << "the blank past the pad is pushed";

    // With an empty next line that line is removed; with no next line there is nothing to remove.
    // Both ways must end with one line and the same padded text.
    for (bool emptyNext : {true, false}) {
        if (emptyNext)
            load({"xyz", ""});
        else
            load({"xyz"});
        at(7);
        deleteLine(joinNextLine);
        EXPECT_EQ(line(0), "xyz   ") << "padded to the cursor without a next text";
        EXPECT_EQ(win->file->lineCount, 1);
        EXPECT_STREQ(undeleteRing.texts[undeleteRing.index], " ");
    }

    load({"first", "lastline"});
    win->cursorRow = 4;
    at(5);
    deleteLine(joinNextLine);
    EXPECT_EQ(line(1), "last");
    EXPECT_EQ(win->file->lineCount, 2) << "on the last line no line is removed";
    EXPECT_STREQ(undeleteRing.texts[undeleteRing.index], "line");

    load({"first", "", "third"});
    at(3);
    deleteLine(joinNextLine);
    EXPECT_EQ(line(0), "fi");
    EXPECT_EQ(line(1), "third") << "an empty next line is dropped";

    // A next line emptied by a deletion still holds storage: dropping it releases
    // that storage (the sanitizer build reports it otherwise).
    load({"first", "word", "third"});
    win->cursorRow = 4;
    at(1);
    // Deleting a word from position 0 leaves an empty text that keeps its storage, whereas
    // Ctrl+End releases it. The ASSERT below makes sure that the join really meets this state.
    deleteWord();
    ASSERT_NE(win->file->lineTable[1].text, nullptr);
    win->cursorRow = 3;
    at(3);
    deleteLine(joinNextLine);
    EXPECT_EQ(line(0), "fi");
    EXPECT_EQ(line(1), "third");
}

TEST_F(Cursor, NoCommandMakesALineLongerThan255)
{
    // Join.
    load({letters(200), letters(100)});
    // Joining here would make 198 + 100 = 298 characters. The refusal must come before the line is
    // cut, or its last two characters would be lost.
    at(79, 120); // position 198
    size_t before = beeps();
    deleteLine(joinNextLine);
    EXPECT_GT(beeps(), before);
    EXPECT_EQ(line(0), letters(200));
    EXPECT_EQ(line(1), letters(100));
    EXPECT_EQ(win->file->lineCount, 2);

    // Undelete at the cursor: refused with a beep; the next Undelete goes on with
    // the older entries.
    load({letters(250), "short"});
    pushUndelete("older", undeleteWithinLine);
    // This newest entry would take the 250 characters to 260. The refusal still uses it up, so the
    // next Alt+F2 gives "older", which goes in at position 4 of "short".
    pushUndelete("0123456789", undeleteWithinLine);
    at(5);
    before = beeps();
    keys("<A-F2>");
    EXPECT_GT(beeps(), before);
    EXPECT_EQ(line(0), letters(250));
    win->cursorRow = 4;
    keys("<A-F2>");
    EXPECT_EQ(line(1), "shoroldert") << "the refused entry hides no older one";

    // Every deletion fits back into an empty line, the longest included.
    load({std::string(255, 'w'), ""});
    // The cursor is at position 0, so all 255 characters go into one ring entry, which must hold
    // the longest line allowed.
    keys("<C-End>");
    win->cursorRow = 4;
    keys("<A-F2>");
    EXPECT_EQ(line(1), std::string(255, 'w'));

    // A whole 255-character line fits its entry and comes back whole.
    load({std::string(255, 'q'), "next"});
    deleteLine(deleteCurrentLine);
    keys("<A-F2>");
    EXPECT_EQ(line(1), std::string(255, 'q'));
}

TEST_F(Cursor, TheRingKeepsThe32NewestDeletions)
{
    load({""});
    for (int i = 0; i < 33; i++) {
        std::string text = "t" + std::to_string(i);
        pushUndelete(text.c_str(), undeleteAsLine);
    }
    keys("<A-F2*33>");
    EXPECT_EQ(win->file->lineCount, 33) << "the empty line and 32 given back";
    for (int i = 1; i <= 32; i++)
        EXPECT_EQ(line(i), "t" + std::to_string(i)) << "the oldest comes back last, t0 is gone";
}

TEST_F(Cursor, UndeleteAfterTheEndPadsAndExtendsTheFile)
{
    load({"ab"});
    pushUndelete("XY", undeleteWithinLine);
    win->cursorRow = 5;
    at(4);
    keys("<A-F2>");
    EXPECT_EQ(win->file->lineCount, 3);
    EXPECT_EQ(line(2), "   XY");
    keys("<A-F2>");
    EXPECT_EQ(line(2), "   XY") << "an exhausted ring does nothing";
}

// Spans mark columns of one screen row.
struct Spans : Cursor {
    // Row and columns count from 1 and the end column is not part of the span: 5 to 9 on "one two
    // three" is "two ".
    void mark(int row, int start, int end)
    {
        mouseSpan.marked = true;
        mouseSpan.row = row;
        mouseSpan.startColumn = start;
        mouseSpan.endColumn = end;
    }
};

// Erase writes blanks over the span, so the text after it keeps its columns. A line that ends
// inside the span grows to the span's end, here 8 characters; one that ends before it stays
// unpadded.
TEST_F(Spans, EraseBlanksAndPads)
{
    load({"abcdefgh"});
    mark(3, 3, 6);
    eraseSpan();
    EXPECT_EQ(line(0), "ab   fgh");
    EXPECT_FALSE(mouseSpan.marked);
    load({"abcd"});
    mark(3, 3, 9);
    eraseSpan();
    EXPECT_EQ(line(0), "ab      ") << "a line ending inside the span reaches its end";
    load({"ab"});
    mark(3, 5, 9);
    eraseSpan();
    EXPECT_EQ(line(0), "ab") << "a span beyond the end leaves the text";
}

TEST_F(Spans, DelCutsTheSpanIntoTheRing)
{
    load({"one two three"});
    mark(3, 5, 9);
    // The cursor is still in column 1, yet the "o" there stays: a marked span takes precedence
    // over the character at the cursor.
    keys("<Del>");
    EXPECT_EQ(line(0), "one three");
    EXPECT_EQ(shown(3), "one three");
    EXPECT_FALSE(mouseSpan.marked);
    EXPECT_STREQ(undeleteRing.texts[undeleteRing.index], "two ");
    mark(3, 5, 30);
    keys("<Del>");
    EXPECT_EQ(line(0), "one ") << "a span past the end takes the rest of the line";
}

// The cursor ends just after the copy, here column 2 + 5 = 7. The operation is called directly, so
// the test sets insertMode itself instead of sending Ins.
TEST_F(Spans, CopyPutsTheSpanAtTheCursor)
{
    load({"hello world", "xy"});
    mark(3, 1, 6);
    win->cursorRow = 4;
    at(2);
    insertMode = true;
    copySpan();
    EXPECT_EQ(line(1), "xhelloy");
    EXPECT_EQ(win->cursorColumn, 7);
    EXPECT_FALSE(mouseSpan.marked);

    mark(3, 7, 12);
    insertMode = false;
    // Position 5 keeps "xhell"; "world" replaces "oy", which shows that overwriting drops the old
    // rest of the line.
    at(6);
    copySpan();
    EXPECT_EQ(line(1), "xhellworld") << "overwrite ends the line after the copy";
    at(14);
    mark(3, 1, 3);
    copySpan();
    EXPECT_EQ(line(1), "xhellworld   he") << "after the end the line is padded";

    load({letters(250)});
    // Columns 1 to 19 are 19 characters, which would make 269 in insert mode.
    mark(3, 1, 20);
    insertMode = true;
    at(30);
    size_t before = beeps();
    copySpan();
    EXPECT_GT(beeps(), before);
    EXPECT_EQ(line(0), letters(250));
    EXPECT_TRUE(mouseSpan.marked) << "a refused copy keeps the span";
}

} // namespace
