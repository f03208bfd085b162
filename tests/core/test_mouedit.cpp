// The editor's mouse handler on scripted mouse events: spans marked by a left drag,
// the cursor placed by a right click, the scroll marker dropped, the arrows held
// (on the virtual clock), paging beside the marker, the wheel, and the menu bar
// followed into the pull-downs.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "editor/ui/mouedit.h"
#include "editor/ui/window.h"
#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"

namespace {

// Queues scripted mouse events on the virtual console and calls the editor's handler once, leaving
// it to read the rest of a drag or a held button itself. The fixture loads and draws a session of
// numbered lines first; the tests then compare the window's fields, the screen cells and the
// command handed back. Scripts use 1-based positions, and the helpers subtract one for the
// console's 0-based cells. At the usual size the text starts on row 3, so the line under a row is
// top line + row - 3. The window, the marked span and the queue are shared state, which the
// teardown clears for the next test.
struct MouseEvents {
    int kind, row, column; // 1-based position
};

struct EditorMouse : ::testing::Test {
    // Set again for each test, because one of them switches the mouse off and the flag outlives
    // it.
    void SetUp() override { mouseState.enabled = true; }
    void TearDown() override
    {
        // An event left in the queue would be the first one the next test's handler reads.
        flushMouse();
        mouseSpan.marked = false;
        resetSessionTable();
    }
    // A session of `count` numbered lines in a table of tableSize, on the screen.
    void load(int count, int tableSize = defaultMaxLines, int topLine = 0)
    {
        // Text and table are sized apart: load(3, 5) gives three lines in a table of five, which
        // brings the table's limit within reach of a small file. The top line is set between
        // loading and drawing, so that the screen already shows the part asked for.
        Lines lines;
        for (int i = 0; i < count; i++)
            lines.push_back("line " + std::to_string(i + 1));
        loadSession(lines, tableSize);
        win->topLine = topLine;
        drawEditScreen();
        drawWindow(win->topLine, win->firstTextRow);
    }
    // Queues the events and lets the handler take the first press; the command it left.
    Command handle(std::initializer_list<MouseEvents> events, bool expectHandled = true)
    {
        // The whole gesture is queued before the call, since the handler takes the later events
        // from the same queue while it follows a drag.
        for (const MouseEvents &e : events)
            virtPushMouse(e.kind, e.row - 1, e.column - 1);
        Command command = noCommand;
        // EXPECT and not ASSERT, which returns without a value and so cannot stand in a function
        // that returns one.
        EXPECT_EQ(handleEditorMouse(command), expectHandled);
        return command;
    }
    // The text columns of a screen row (1-based), trailing blanks removed.
    std::string textOf(int row)
    {
        // Stops before column 80, where the scroll bar stands. On a blank row find_last_not_of
        // gives npos, which plus one wraps to 0, so the whole text is erased and the result is
        // empty.
        std::string text = virtRowText(row - 1).substr(0, 79);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    // Takes the scripts' 1-based position: attributeAt(5, 10) reads cell (4, 9).
    unsigned char attributeAt(int row, int column) { return virtCell(row - 1, column - 1).attr; }
};

// ---- text rows ----------------------------------------------------------------------

TEST_F(EditorMouse, ALeftDragMarksTheColumnsItCrossed)
{
    // The end column is the first one outside the span. Dragging right from 10 to 15 marks 10 to
    // 14, without the release column; dragging left from 10 to 5 marks 5 to 10, so the anchor
    // stays inside and the end is 11. A release on the anchor marks nothing, even after the drag
    // had gone further.
    struct Case {
        const char *what;
        std::initializer_list<MouseEvents> events;
        bool marked;
        int start, end;
    } cases[] = {
        {"right from 10 to 15", {{mouseLeftDown, 5, 10}, {mouseLeftDown, 5, 12}, {mouseRelease, 5, 15}}, true, 10, 15},
        {"left from 10 to 5", {{mouseLeftDown, 5, 10}, {mouseLeftDown, 5, 5}, {mouseRelease, 5, 5}}, true, 5, 11},
        {"a click", {{mouseLeftDown, 5, 10}, {mouseRelease, 5, 10}}, false, 10, 10},
        {"out and back to the anchor", {{mouseLeftDown, 5, 10}, {mouseLeftDown, 5, 14}, {mouseRelease, 5, 10}}, false, 10, 10},
        {"onto the scroll bar", {{mouseLeftDown, 5, 70}, {mouseRelease, 5, 80}}, true, 70, 80},
    };
    for (const Case &c : cases) {
        load(10);
        handle(c.events);
        EXPECT_EQ(mouseSpan.marked, c.marked) << c.what;
        EXPECT_EQ(mouseSpan.row, 5) << c.what;
        EXPECT_EQ(mouseSpan.startColumn, c.start) << c.what;
        EXPECT_EQ(mouseSpan.endColumn, c.end) << c.what;
        // Walks the full text width, so that colour spilled past either end of the span shows up.
        // When start and end are equal no column counts as inside, and the whole row must have the
        // text colour.
        for (int column = 1; column <= 79; column++) {
            bool inSpan = column >= c.start && column < c.end;
            EXPECT_EQ(attributeAt(5, column), inSpan ? colours.menuTextColour : colours.textColour)
                << c.what << ", column " << column;
        }
        EXPECT_EQ(attributeAt(5, 80), colours.scrollBarColour) << c.what << ": the scroll bar keeps its colour";
        EXPECT_TRUE(virtualConsole.mouseEvents.empty()) << c.what << ": the drag was followed to its release";
    }
}

// The span lies on a block line, so taking it away must bring back the block colour and not the
// plain text colour.
TEST_F(EditorMouse, ANewPressGivesTheOldSpanItsLineColourBack)
{
    load(10);
    win->blockDefined = 2;
    win->blockStart = 2; // the line on row 5
    win->blockStop = 2;
    // load drew the row before the block was set, so it is drawn again to get the block colour.
    drawWindow(0, win->firstTextRow);
    handle({{mouseLeftDown, 5, 3}, {mouseRelease, 5, 8}});
    ASSERT_TRUE(mouseSpan.marked);
    EXPECT_EQ(attributeAt(5, 3), colours.menuTextColour);
    EXPECT_EQ(attributeAt(5, 8), colours.selectColour) << "the rest of the row keeps the block colour";
    // The press is on another row, so the marked cells on row 5 change only if the handler itself
    // restores the old span, columns 3 to 7.
    handle({{mouseRightDown, 10, 20}, {mouseRelease, 10, 20}});
    EXPECT_FALSE(mouseSpan.marked);
    for (int column = 3; column < 8; column++)
        EXPECT_EQ(attributeAt(5, column), colours.selectColour) << column;
}

TEST_F(EditorMouse, ARightClickPutsTheCursorThereWithoutMarking)
{
    load(30, defaultMaxLines, 4);
    handle({{mouseRightDown, 9, 17}, {mouseRelease, 9, 17}});
    EXPECT_FALSE(mouseSpan.marked);
    EXPECT_EQ(win->cursorRow, 9);
    EXPECT_EQ(win->cursorColumn, 17);
    EXPECT_EQ(win->currentLine, 10);
    EXPECT_EQ(win->currentText, win->file->lineTable[10].text);
    // The status row counts lines from one, so index 10 is shown as 11.
    EXPECT_EQ(virtRowText(24).substr(14, 4), "  11");
}

// A table of five ends at index 4, which stands on row 7. The click on row 20 has no table entry
// under it, so the cursor goes to row 7; the limit is the table and not the three lines of text.
TEST_F(EditorMouse, ARightClickBelowAShortTableStaysOnItsLastLine)
{
    load(3, 5);
    handle({{mouseRightDown, 20, 4}, {mouseRelease, 20, 4}});
    EXPECT_EQ(win->cursorRow, win->firstTextRow + 4);
    EXPECT_EQ(win->currentLine, 4);
}

// ---- the scroll bar -----------------------------------------------------------------

TEST_F(EditorMouse, TheMarkerDroppedOnTheBarShowsThatPartOfTheFile)
{
    // The track lies between the arrows on rows 3 and 24. A drop scales its distance from row 4:
    // with 100 lines, row 13 gives 9 * 99 / 19 = 46, rounded down. Row 23 is special: the top
    // becomes 79 and not 99, so that the last line, 79 + 20 = 99, stands on the last text row with
    // the cursor on it. A release off the bar leaves the top line at 50.
    struct Case {
        const char *what;
        int lines, tableSize, range, dropRow, dropColumn;
        int top, cursorRow;
    } cases[] = {
        {"just below the up arrow", 100, defaultMaxLines, 19, 4, 80, 0, 3},
        {"just above the down arrow", 100, defaultMaxLines, 19, 23, 80, 79, 23},
        {"above the down arrow, a short file", 10, defaultMaxLines, 19, 23, 80, 0, 8},
        {"in the middle", 100, defaultMaxLines, 19, 13, 80, 9 * 99 / 19, 8},
        {"outside the bar", 100, defaultMaxLines, 19, 13, 40, 50, 8},
        {"an empty file", 0, defaultMaxLines, 19, 13, 80, 0, 8},
        {"a range shorter than the track", 100, defaultMaxLines, 5, 20, 80, 99, 8},
        {"a table shorter than the window", 4, 4, 19, 13, 80, 1, 8},
    };
    for (const Case &c : cases) {
        load(c.lines, c.tableSize, c.lines > 50 ? 50 : 0);
        win->cursorRow = 8;
        // With a range of 5, a drop on row 20 is 16 rows down and would scale far past the file;
        // the expected top line is the last one, 99.
        win->scrollBarRange = c.range;
        refreshScrollBar();
        // Read after the refresh, which places the marker for the range just set. The first press
        // must hit the marker's own row, since a press above or below it pages instead.
        int marker = win->scrollMarkerRow;
        handle({{mouseLeftDown, marker, 80}, {mouseLeftDown, 10, 80}, {mouseRelease, c.dropRow, c.dropColumn}});
        EXPECT_EQ(win->topLine, c.top) << c.what;
        EXPECT_EQ(win->cursorRow, std::min(c.cursorRow, win->firstTextRow + maxLines - 1 - win->topLine)) << c.what;
        EXPECT_LT(win->topLine + win->cursorRow - win->firstTextRow, maxLines) << c.what;
        EXPECT_EQ(virtCell(win->scrollMarkerRow - 1, 79).ch, 178) << c.what << ": the marker is drawn again";
    }
}

TEST_F(EditorMouse, AHeldArrowScrollsALineEvery250Milliseconds)
{
    load(100, defaultMaxLines, 10);
    win->cursorRow = 7;
    // The press and the two held events scroll one line each and the release none: 10 + 3 = 13.
    // Each step also moves the virtual clock by one repeat interval.
    handle({{mouseLeftDown, 24, 80}, {mouseLeftDown, 24, 80}, {mouseLeftDown, 24, 80}, {mouseRelease, 24, 80}});
    EXPECT_EQ(win->topLine, 13);
    EXPECT_EQ(virtualConsole.clock, 3u * arrowRepeatMilliseconds);
    EXPECT_EQ(win->cursorRow, 7) << "the cursor keeps its row";
    // The cursor keeps its row while the text moves under it, so its line changes: 13 + 7 - 3 =
    // 17.
    EXPECT_EQ(win->currentLine, 17);
    EXPECT_EQ(textOf(3), "line 14") << "the window shows the new top line";
    EXPECT_EQ(textOf(23), "line 34");

    // The right button works the arrows too: a press and one held event take the top line from 13
    // to 11.
    handle({{mouseRightDown, 3, 80}, {mouseLeftDown, 3, 80}, {mouseRelease, 3, 80}});
    EXPECT_EQ(win->topLine, 11);
    EXPECT_EQ(textOf(3), "line 12");
}

// The lower stop depends on the table, not on the text: 25 entries less 21 text rows leave 4 as
// the last top line, although the file has only five lines. Of the three steps from 3, only the
// first one moves.
TEST_F(EditorMouse, TheArrowsStopAtEitherEndOfTheTable)
{
    load(5, 25, 0);
    handle({{mouseLeftDown, 3, 80}, {mouseRelease, 3, 80}});
    EXPECT_EQ(win->topLine, 0);
    win->topLine = 3;
    handle({{mouseLeftDown, 24, 80}, {mouseLeftDown, 24, 80}, {mouseLeftDown, 24, 80}, {mouseRelease, 24, 80}});
    EXPECT_EQ(win->topLine, 4) << "the last row shows the table's last line";
    EXPECT_LT(win->currentLine, maxLines);
}

// The handler only hands back a command, and the top line is still 50 afterwards. A caller that
// ignored the command would see no paging.
TEST_F(EditorMouse, APressBesideTheMarkerPagesLikePgUpOrPgDn)
{
    load(100, defaultMaxLines, 50);
    win->currentLine = 50;
    refreshScrollBar();
    int marker = win->scrollMarkerRow;
    Command up = handle({{mouseLeftDown, marker - 1, 80}});
    EXPECT_EQ(up, cmdPageUp);
    Command down = handle({{mouseRightDown, marker + 1, 80}});
    EXPECT_EQ(down, cmdPageDown);
    EXPECT_EQ(win->topLine, 50) << "the command loop pages, not the handler";
}

// At 100 x 30 the text rows are 3 to 28 and columns 1 to 99, the bar stands in
// column 100 with its arrows on rows 3 and 29.
TEST_F(EditorMouse, AtALargerSizeTheTextAndTheBarFollowTheLayout)
{
    load(100, defaultMaxLines, 10);
    // The order matters: the layout is taken from the new size, then the windows are fitted to
    // that layout, and only then is the screen drawn.
    virtSetSize(30, 100);
    takeScreenLayout();
    fitWindowsToLayout();
    drawEditScreen();
    drawWindow(win->topLine, win->firstTextRow);
    handle({{mouseRightDown, 28, 95}, {mouseRelease, 28, 95}});
    EXPECT_EQ(win->cursorRow, 28) << "the last text row";
    EXPECT_EQ(win->cursorColumn, 95) << "a text column beyond 80";
    EXPECT_EQ(win->currentLine, 35);
    flushMouse(); // the right click's release
    handle({{mouseLeftDown, 29, 100}, {mouseRelease, 29, 100}});
    EXPECT_EQ(win->topLine, 11) << "the down arrow on the ruler's row";
    EXPECT_EQ(textOf(28).substr(0, 7), "line 37");
    // The arrow has just moved the top line, so the marker is placed again before its row is used
    // for the next press.
    refreshScrollBar();
    EXPECT_EQ(handle({{mouseLeftDown, win->scrollMarkerRow + 1, 100}}), cmdPageDown);
    flushMouse();
    handle({{mouseLeftDown, 29, 80}, {mouseRelease, 29, 80}}, false); // column 80 is the ruler's now
    EXPECT_EQ(win->topLine, 11);
}

// A notch moves three lines, cut short at the ends: from 8 in a table of 30 it stops at 30 - 21 =
// 9, and a table of 10 cannot scroll at all. A notch is a single event with no release to wait
// for.
TEST_F(EditorMouse, AWheelNotchScrollsThreeLinesWithinTheTable)
{
    struct Case {
        const char *what;
        int tableSize, top, kind, newTop;
    } cases[] = {
        {"down", defaultMaxLines, 10, mouseWheelDown, 13},
        {"up", defaultMaxLines, 10, mouseWheelUp, 7},
        {"up near the top", defaultMaxLines, 1, mouseWheelUp, 0},
        {"down near the table's end", 30, 8, mouseWheelDown, 9},
        {"down in a table shorter than the window", 10, 0, mouseWheelDown, 0},
    };
    for (const Case &c : cases) {
        // Small tables are filled completely, so that row 3 has a numbered line to compare after
        // the scroll.
        load(c.tableSize < 100 ? c.tableSize : 100, c.tableSize, c.top);
        win->cursorRow = 12;
        handle({{c.kind, 12, 30}});
        EXPECT_EQ(win->topLine, c.newTop) << c.what;
        EXPECT_EQ(win->cursorRow, std::min(12, win->firstTextRow + maxLines - 1 - c.newTop)) << c.what;
        EXPECT_EQ(win->currentLine, c.newTop + win->cursorRow - win->firstTextRow) << c.what;
        EXPECT_LT(win->currentLine, maxLines) << c.what;
        EXPECT_EQ(textOf(3), "line " + std::to_string(c.newTop + 1)) << c.what;
    }
}

// ---- the menu bar -------------------------------------------------------------------

TEST_F(EditorMouse, APressOnHelpGivesTheHelpKey)
{
    load(3);
    EXPECT_EQ(handle({{mouseLeftDown, 1, 69}, {mouseRelease, 1, 69}}), cmdHelp);
}

// Both scripts must end in the same command: one keeps the button down from File through Block to
// the item, the other lets go on Block, which leaves the pull-down open for a second click.
TEST_F(EditorMouse, ADragFromFileToBlockChoosesFromTheBlockPullDown)
{
    struct Case {
        const char *what;
        std::initializer_list<MouseEvents> events;
    } cases[] = {
        {"held down to the item", {{mouseLeftDown, 1, 4}, {mouseLeftDown, 1, 24}, {mouseLeftDown, 5, 25}, {mouseRelease, 5, 25}}},
        {"released on Block, then a click on the item",
         {{mouseLeftDown, 1, 4}, {mouseRelease, 1, 24}, {mouseLeftDown, 5, 25}, {mouseRelease, 5, 25}}},
    };
    for (const Case &c : cases) {
        load(3);
        EXPECT_EQ(handle(c.events), cmdBlockInfo) << c.what << ": Block > Info";
        EXPECT_EQ(activeMenu, scanB) << c.what;
        EXPECT_EQ(virtRowText(0).substr(21, 7), " Block ") << c.what << ": the title is drawn normally again";
        EXPECT_EQ(attributeAt(1, 22), colours.menuTextColour) << c.what;
    }
}

TEST_F(EditorMouse, TheMenuMarkShowsTheProgramBoxWhileHeldAndPutsTheScreenBack)
{
    load(3);
    std::string before;
    // Compares the characters of all 25 rows but not their colours.
    for (int row = 1; row <= 25; row++)
        before += virtRowText(row - 1);
    EXPECT_EQ(handle({{mouseLeftDown, 1, 1}, {mouseRelease, 1, 1}}), noCommand);
    std::string after;
    for (int row = 1; row <= 25; row++)
        after += virtRowText(row - 1);
    EXPECT_EQ(after, before);
}

// The first press is refused yet still taken from the queue. That is why exactly one event, the
// second press, is left at the end.
TEST_F(EditorMouse, APressAwayFromEverythingIsNotHandled)
{
    load(3);
    handle({{mouseLeftDown, 25, 10}}, false);
    mouseState.enabled = false;
    virtPushMouse(mouseLeftDown, 5, 5);
    Command command = noCommand;
    EXPECT_FALSE(handleEditorMouse(command));
    EXPECT_EQ(virtualConsole.mouseEvents.size(), 1u) << "without the mouse nothing is read";
}

} // namespace
