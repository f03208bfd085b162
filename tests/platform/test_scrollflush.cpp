// The flush of the terminal backend: only the rows the buffer says changed, the
// buffer's scrolls repeated on the terminal with a scroll region (set once and kept
// for the next scroll of the same rows), and small flushes without synchronized
// output. Each flush is applied to a model of the terminal and must leave it showing
// what a whole redraw of the same cells shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cellbuffer.h"
#include "platform/termout.h"
#include "tests/support/termmodel.h"

namespace {

int countOf(const std::string &text, const std::string &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        count++;
    return count;
}

// An editing screen in a cell buffer: text rows 3 to 23 (0-based 2 to 22) of
// attribute 07 with a scroll bar of attribute 20 in the last column, a status row.
struct ChangedFlush : ::testing::Test {
    CellBuffer buffer;
    TerminalShows shows;
    TerminalModel model;
    CursorWanted cursor = {22, 5, true, cursorLookUnderline};
    bool monochrome = false;
    int written = 0; // text rows written so far, so every row differs

    void SetUp() override
    {
        cellBufferReset(buffer);
        for (int row = 0; row < screenRows; row++)
            putRow(row);
        forgetTerminalShows(shows);
        resetModel(model);
        flush();
    }
    // A terminal as the editor sets it up: autowrap off, so that a glyph in the last
    // column leaves the cursor there.
    static void resetModel(TerminalModel &terminal)
    {
        termModelReset(terminal);
        termModelApply(terminal, "\x1b[?7l");
    }
    void putText(int row, int column, const std::string &text, unsigned char attr)
    {
        cellBufferWriteText(buffer, row, column, reinterpret_cast<const unsigned char *>(text.data()),
                            static_cast<int>(text.size()), attr);
    }
    // Row `row` as the editor would draw it, with a new line of text.
    void putRow(int row)
    {
        if (row == 24) {
            putText(row, 0, "Current Line: " + std::to_string(written), 0x70);
            return;
        }
        // Every line differs from the others all along, as lines of text do; every
        // third one is short, so that blanks follow it.
        std::string text = std::to_string(written);
        for (int i = 0; i < (written % 3 == 0 ? 8 : 70); i++)
            text += static_cast<char>('a' + (written * 7 + i * (written % 5 + 1)) % 26);
        text.resize(79, ' ');
        written++;
        putText(row, 0, text, 0x07);
        putText(row, 79, row == 2 || row == 22 ? "\x18" : "\xB1", 0x20);
    }
    std::string flush()
    {
        std::string out = buildChangedFlush(shows, buffer.cells, cellBufferTakeChanges(buffer), cursor,
                                            monochrome, false);
        termModelApply(model, out);
        return out;
    }
    // The model shows what a whole redraw shows, with the cursor where it is wanted,
    // and met nothing it does not know; the region is the whole screen or, once a
    // scroll set it, the text rows.
    void expectSameAsWholeRedraw(const std::string &out)
    {
        TerminalShows fresh;
        forgetTerminalShows(fresh);
        fresh.backgroundErase = shows.backgroundErase;
        TerminalModel whole;
        resetModel(whole);
        termModelApply(whole, buildFlush(fresh, buffer.cells, cursor, monochrome, false));
        // Where blanks are erased, their foreground is the terminal's choice.
        auto same = shows.backgroundErase ? modelCellsLookSame : sameModelCell;
        for (int row = 0; row < model.rows; row++)
            for (int column = 0; column < model.columns; column++)
                ASSERT_TRUE(same(model.cells[row][column], whole.cells[row][column]))
                    << "row " << row << " column " << column << " after " << out;
        bool wholeScreen = model.top == 0 && model.bottom == model.rows - 1;
        bool textRows = model.top == 2 && model.bottom == 22;
        EXPECT_TRUE(wholeScreen || textRows) << "region " << model.top << " to " << model.bottom;
        EXPECT_EQ(model.row, cursor.row);
        EXPECT_EQ(model.column, cursor.column);
        EXPECT_EQ(model.unexpected, "") << "what a terminal may not know, after " << out;
    }
    // What the editor does for a scroll of the text rows: the buffer scrolls, the new
    // rows and the status row are drawn.
    void scrollText(int lines)
    {
        int count = lines > 0 ? lines : -lines;
        cellBufferScroll(buffer, 2, 0, 22, 78, count, lines > 0, Cell{' ', 0x07});
        for (int i = 0; i < count; i++)
            putRow(lines > 0 ? 22 - i : 2 + i);
        putRow(24);
    }
};

TEST_F(ChangedFlush, ScrollsOfTheTextRowsAreRepeatedOnTheTerminal)
{
    // On a terminal that erases with the background colour (bce) the new rows' blanks
    // are set first and trusted.
    struct { int lines; bool monochrome; bool backgroundErase = false; } cases[] = {
        {1, false}, {-1, false}, {3, false}, {-2, false}, {1, true}, {-1, true}, {4, true},
        {1, false, true}, {-1, false, true}, {3, false, true}, {-2, true, true},
    };
    for (auto c : cases) {
        // Each case starts from a whole screen in its own colours, as after a resize.
        monochrome = c.monochrome;
        shows.backgroundErase = c.backgroundErase;
        forgetTerminalShows(shows);
        flush();
        for (int round = 0; round < 2; round++) {
            scrollText(c.lines);
            int scrolledBefore = model.scrolled;
            std::string out = flush();
            SCOPED_TRACE(testing::Message() << "lines " << c.lines << " monochrome " << c.monochrome << " bce "
                                            << c.backgroundErase << " round " << round);
            expectSameAsWholeRedraw(out);
            EXPECT_EQ(countOf(out, "\x1b[3;23r"), round == 0 ? 1 : 0) << "set once, then kept: " << out;
            EXPECT_EQ(model.scrolled - scrolledBefore, c.lines) << out;
            int count = c.lines > 0 ? c.lines : -c.lines;
            EXPECT_LE(out.size(), static_cast<size_t>(100 * count + 110)) << "about a row a line: " << out;
        }
    }
}

TEST_F(ChangedFlush, ScrollsAddUpUntilTheFlush)
{
    scrollText(1);
    scrollText(2);
    std::string out = flush();
    expectSameAsWholeRedraw(out);
    EXPECT_EQ(model.scrolled, 3) << out;
    scrollText(2);
    scrollText(-2);
    out = flush();
    expectSameAsWholeRedraw(out);
    EXPECT_EQ(model.scrolled, 3) << "no net move: the new rows go as cells: " << out;
}

TEST_F(ChangedFlush, ALineFeedMovesTheCursorOnlyAboveTheRegionBottom)
{
    // The row under the scrolled rows changes too: the move to it from the region's
    // bottom row (where the scroll bar's arrow is drawn again), where a line feed
    // would scroll the region, is an absolute one.
    scrollText(-1);
    putText(23, 0, "ruler", 0x07);
    std::string out = flush();
    expectSameAsWholeRedraw(out);
    EXPECT_EQ(model.scrolled, -1) << out;
}

TEST_F(ChangedFlush, MovesNoScrollExplainsGoAsCells)
{
    struct { int firstTop, firstBottom, firstLeft, firstRight, secondTop, secondBottom; } cases[] = {
        {5, 10, 30, 40, -1, -1}, // a narrow box: repeating it on whole rows costs more
        {2, 22, 0, 78, 5, 12},   // two scrolls of other rows
        {2, 22, 0, 78, 2, 22},   // the same rows twice, but the second blanks them all
    };
    for (auto c : cases) {
        cellBufferScroll(buffer, c.firstTop, c.firstLeft, c.firstBottom, c.firstRight, 1, true, Cell{' ', 0x07});
        if (c.secondTop >= 0)
            cellBufferScroll(buffer, c.secondTop, 0, c.secondBottom, 78, c.secondTop == c.firstTop ? 30 : 2,
                             false, Cell{' ', 0x1F});
        putRow(24);
        std::string out = flush();
        SCOPED_TRACE(testing::Message() << "first scroll of rows " << c.firstTop << " to " << c.firstBottom);
        expectSameAsWholeRedraw(out);
        EXPECT_EQ(countOf(out, "r\x1b"), 0) << "no scroll region: " << out;
    }
}

TEST_F(ChangedFlush, OnlyChangedRowsGoAndSmallFlushesGoUnwrapped)
{
    EXPECT_EQ(flush(), "") << "nothing changed";
    // A row written again with what it already shows changes nothing on the terminal.
    Cell same[3];
    cellBufferRead(buffer, 10, 4, same, 3);
    cellBufferWriteCells(buffer, 10, 4, same, 3);
    EXPECT_EQ(flush(), "");

    putText(10, 4, "typed", 0x07);
    cursor.column = 9;
    std::string out = flush();
    expectSameAsWholeRedraw(out);
    EXPECT_EQ(countOf(out, "\x1b[?2026h"), 0) << "a small flush needs no synchronized output: " << out;
    EXPECT_EQ(countOf(out, "\x1b[?25l"), 0) << "nor the cursor hidden";
    EXPECT_LE(out.size(), 30u) << out;

    for (int row = 2; row <= 22; row++)
        putRow(row);
    out = flush();
    expectSameAsWholeRedraw(out);
    EXPECT_EQ(out.rfind("\x1b[?2026h\x1b[?25l", 0), 0u) << "a page of new text is wrapped";
    EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l");
}

// On a terminal with ESC 7 and ESC 8 the flush saves the cursor where its output
// passes the wanted place and restores it, position and attribute, where that costs
// no more than the move back; a save stays known across flushes until the terminal
// is forgotten. Each flush must leave the screen as a whole redraw does, and the same
// keys cost fewer bytes than on a terminal without the two.
TEST_F(ChangedFlush, TheCursorIsSavedWhereTheOutputPassesItAndRestored)
{
    struct { bool monochrome, backgroundErase; } terminals[] = {{false, true}, {false, false}, {true, false}};
    for (auto terminal : terminals) {
        SCOPED_TRACE(testing::Message() << "monochrome " << terminal.monochrome << " bce " << terminal.backgroundErase);
        monochrome = terminal.monochrome;
        shows.backgroundErase = terminal.backgroundErase;
        shows.saveRestore = false;
        forgetTerminalShows(shows);
        resetModel(model);
        flush();
        TerminalShows plain = shows;
        shows.saveRestore = true;
        size_t savedBytes = 0, plainBytes = 0;
        // Both terminals get the same changes; the one without ESC 7 only counts.
        auto flushBoth = [&](const char *what) {
            BufferChanges changes = cellBufferTakeChanges(buffer);
            std::string out = buildChangedFlush(shows, buffer.cells, changes, cursor, monochrome, false);
            termModelApply(model, out);
            SCOPED_TRACE(what);
            expectSameAsWholeRedraw(out);
            EXPECT_LE(countOf(out, "\x1b" "7"), 1) << out;
            savedBytes += out.size();
            plainBytes += buildChangedFlush(plain, buffer.cells, changes, cursor, monochrome, false).size();
            return out;
        };
        cursor = {22, 0, true, cursorLookUnderline};
        flushBoth("to the bottom row");
        for (int round = 0; round < 3; round++) {
            scrollText(1);
            std::string out = flushBoth("Down at the bottom");
            EXPECT_EQ(out.substr(out.size() - 2), "\x1b" "8") << out;
            if (round > 0) {
                EXPECT_EQ(countOf(out, "\x1b" "7"), 0) << "saved there before: " << out;
            }
        }
        cursor.row = 2;
        flushBoth("to the top row");
        for (int round = 0; round < 2; round++) {
            scrollText(-1);
            flushBoth("Up at the top");
        }
        // Deletes and typed characters in the middle of a row, the scroll bar's cell
        // kept in the last column.
        cursor = {10, 40, true, cursorLookBlock};
        for (int round = 0; round < 3; round++) {
            Cell row[79];
            cellBufferRead(buffer, 10, 0, row, 79);
            cellBufferWriteCells(buffer, 10, 40, row + 41, 38);
            putText(10, 78, "-", 0x07);
            flushBoth("Delete");
        }
        for (int round = 0; round < 3; round++) {
            Cell row[79];
            cellBufferRead(buffer, 10, 0, row, 79);
            cellBufferWriteCells(buffer, 10, cursor.column + 1, row + cursor.column, 78 - cursor.column);
            putText(10, cursor.column, "t", 0x07);
            cursor.column++;
            putText(24, 40, std::to_string(cursor.column).c_str(), 0x70); // the column shown
            flushBoth("typed");
        }
        EXPECT_LT(savedBytes, plainBytes);
        // A terminal forgotten (a program ran meanwhile) keeps no save: the model,
        // reset, reports a restore of none.
        forgetTerminalShows(shows);
        resetModel(model);
        flushBoth("whole again");
        putRow(24);
        flushBoth("the status row alone");
    }
}

// A save goes only where the column is exact: a column reached by counting glyphs
// other than plain ASCII may be off where a terminal drew one two columns wide.
TEST_F(ChangedFlush, TheCursorIsSavedOnlyInAnExactColumn)
{
    shows.saveRestore = true;
    struct { int row; const char *text; bool saved; } cases[] = {{12, "abc", true}, {14, "\xCD\xCD\xCD", false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        cursor = {c.row, 13, true, cursorLookUnderline};
        putText(c.row, 10, c.text, 0x07);
        putText(c.row, 60, "z", 0x07); // passed the cursor on the way there
        std::string out = flush();
        expectSameAsWholeRedraw(out);
        EXPECT_EQ(countOf(out, "\x1b" "7"), c.saved ? 1 : 0) << out;
        EXPECT_EQ(countOf(out, "\x1b" "8"), c.saved ? 1 : 0) << out;
        forgetTerminalShows(shows);
        resetModel(model);
        flush();
    }
}

TEST_F(ChangedFlush, RowsTheBufferDoesNotNameAreNotCompared)
{
    // The flush trusts the buffer's record: a wait with nothing written walks no cells.
    buffer.cells[12][3] = Cell{'#', 0x07};
    EXPECT_EQ(flush(), "");
    putText(12, 50, "!", 0x07);
    std::string out = flush();
    expectSameAsWholeRedraw(out);
}

} // namespace
