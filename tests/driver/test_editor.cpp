// The editing screen and the command loop's typing: what the rows, the ruler, the
// scroll bar and the status line show, and how typed characters enter the text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

// Rows count from 1 here, as in the editor, while virtRowText and virtCell count from 0.
std::string row(int r)
{
    return virtRowText(r - 1);
}

// A fresh session with these lines in the table and the editing screen drawn.
struct Session : ::testing::Test {
    // The title test depends on this three-character name.
    void load(const Lines &texts) { loadSession(texts); win->file->fileName = "abc"; }
    // Types the text in the command loop (after Ins when `insert`); Ctrl+F3 ends it.
    void type(const std::string &text, bool insert = false)
    {
        // Each run of the command loop begins in overwrite mode, so Ins is needed every time and
        // never turns insert off again.
        pushKeys((insert ? "<Ins>" : "") + text);
        runPushedKeys();
    }
    std::string line(int i) { return lineAt(i); }
};

TEST_F(Session, RowsShowTheTextFromTheHorizontalOffset)
{
    std::string hundred;
    for (int i = 0; i < 100; i++)
        hundred += static_cast<char>('A' + i % 26);
    load({hundred.c_str(), "twenty characters...", "short"});
    // At offset 30 the hundred characters leave 70 to show, and columns 71 to 79 must be blanked.
    // Column 80 belongs to the scroll bar, so it is left out of the comparisons.
    win->horizontalOffset = 30;
    drawWindow(0, 3);
    EXPECT_EQ(row(3).substr(0, 70), hundred.substr(30));
    EXPECT_EQ(row(3).substr(70, 9), std::string(9, ' '));
    EXPECT_EQ(row(4).substr(0, 79), std::string(79, ' ')) << "a 20-character line at offset 30";
    // Offset 19 is the last that shows anything of the 20-character line: its final full stop.
    win->horizontalOffset = 19;
    drawWindow(0, 3);
    EXPECT_EQ(row(4).substr(0, 2), ". ");
    win->horizontalOffset = 20;
    drawWindow(0, 3);
    EXPECT_EQ(row(4).substr(0, 79), std::string(79, ' ')) << "nothing remains at offset 20";
}

TEST_F(Session, BlockLinesTakeTheSelectColour)
{
    load({"one", "two", "three"});
    win->blockDefined = 2;
    win->blockStart = win->blockStop = 1;
    drawWindow(0, 3);
    EXPECT_EQ(virtCell(3, 0).attr, colours.selectColour);
    EXPECT_EQ(virtCell(2, 0).attr, colours.textColour);
    win->blockDefined = 0;
    win->blockStart = win->blockStop = -1;
    // Only this one line is redrawn, which is enough to take the select colour off it.
    drawLine(1, 4);
    EXPECT_EQ(virtCell(3, 0).attr, colours.textColour);
}

TEST_F(Session, ScrollBarMarkerFollowsTheCurrentLine)
{
    load({});
    // An empty file must still give the marker a place, the top of its track.
    refreshScrollBar();
    EXPECT_EQ(win->file->lineCount, 0) << "drawing changes no text state";
    EXPECT_EQ(win->scrollMarkerRow, 4);
    runPushedKeys();
    EXPECT_EQ(win->file->lineCount, 1) << "an empty file counts one line once the editor shows it";
    EXPECT_EQ(row(25).substr(31, 4), "   1");
    win->file->lineCount = 100;
    struct { int current; int markerRow; } cases[] = {{0, 4}, {99, 23}, {150, 23}, {49, 13}};
    for (auto c : cases) {
        win->currentLine = c.current;
        refreshScrollBar();
        EXPECT_EQ(win->scrollMarkerRow, c.markerRow) << "current line " << c.current;
        EXPECT_EQ(virtCell(c.markerRow - 1, 79).ch, 178);
    }
    EXPECT_EQ(virtCell(2, 79).ch, 24);
    EXPECT_EQ(virtCell(23, 79).ch, 25);
    EXPECT_EQ(virtCell(0, 0).ch, 240);
}

TEST_F(Session, TitleRulerAndStatusLine)
{
    load({"x"});
    drawEditScreen();
    drawModeIndicators();
    drawMarginField();
    drawPositionFields(1, 1);
    EXPECT_EQ(row(2).substr(36, 7), "\xB5 abc \xC6") << "a three-character name at columns 38 to 42";
    std::string ruler = row(24);
    // The string index is one less than the column: indexes 4, 9 and 74 are columns 5, 10 and 75.
    EXPECT_EQ(ruler[0], '.') << "no mark at column 1";
    EXPECT_EQ(ruler[4], '^');
    EXPECT_EQ(ruler[9], '^');
    EXPECT_EQ(ruler[74], '^');
    EXPECT_EQ(row(25).substr(0, 19), "Current Line:    1 ");
    EXPECT_EQ(row(25).substr(58, 4), " 80 ");
    EXPECT_EQ(row(25).substr(77, 3), "Cmp");
    EXPECT_EQ(row(25).substr(69, 3), "Snd");
    win->settings.soundMode = 0;
    drawModeIndicators();
    EXPECT_EQ(row(25).substr(69, 3), "   ");
    // Blanks look the same in either colour, so the attribute is checked too, next to a cell that
    // keeps the status colour.
    EXPECT_EQ(virtCell(24, 69).attr, colours.textColour) << "the sound field blanks in the text colour";
    EXPECT_EQ(virtCell(24, 65).attr, colours.statusColour);
}

TEST_F(Session, OverwriteOnAnEmptyLinePadsToTheCursor)
{
    load({""});
    win->cursorRow = 3;
    win->cursorColumn = 5;
    type("q");
    EXPECT_EQ(line(0), "    q");
    load({""});
    win->cursorColumn = 5;
    // The text column is the cursor column plus the offset: 5 + 10 = 15, so 14 blanks come before
    // the character.
    win->horizontalOffset = 10;
    type("q");
    EXPECT_EQ(line(0), std::string(14, ' ') + "q");
}

TEST_F(Session, InsertBeyondTheEndLeavesOneBlankAfterTheCharacter)
{
    load({"ab"});
    win->cursorRow = 3;
    // Blanks fill columns 3 to 5, Z goes to column 6, and the blank after it is the one the
    // insertion leaves.
    win->cursorColumn = 6;
    type("Z", true);
    EXPECT_EQ(line(0), "ab   Z ");
    load({"abcd"});
    // Inside the text there is nothing to pad, and no blank is added at the end.
    win->cursorColumn = 3;
    type("XY", true);
    EXPECT_EQ(line(0), "abXYcd");
}

TEST_F(Session, TypingAtTheRightEdgeScrollsTheView)
{
    load({""});
    win->cursorRow = 3;
    // Column 79 is the last text column. "a" goes to text column 79 and moves the view by one, "b"
    // goes to column 80 and moves it again, so the offset ends at 2 with the cursor where it was.
    win->cursorColumn = 79;
    type("ab");
    EXPECT_EQ(win->cursorColumn, 79);
    EXPECT_EQ(win->horizontalOffset, 2);
    EXPECT_EQ(line(0), std::string(78, ' ') + "ab");
}

TEST_F(Session, TypingBelowTheFileExtendsIt)
{
    load({"one"});
    win->cursorRow = 7;
    win->cursorColumn = 1;
    type("x");
    EXPECT_EQ(win->file->lineCount, 5);
    EXPECT_EQ(win->file->lineTable[2].text, nullptr) << "the lines between stay empty";
    EXPECT_EQ(line(4), "x");
}

TEST_F(Session, InsertNeverMakesALineLongerThan255)
{
    std::string full(255, 'a');
    load({full.c_str()});
    win->cursorRow = 3;
    win->cursorColumn = 10;
    // Tones may already have been recorded, so the count is taken just before typing and compared
    // with the one after.
    size_t tones = virtualConsole.tones.size();
    type("b", true);
    EXPECT_EQ(line(0), full) << "the text stays whole";
    EXPECT_GT(virtualConsole.tones.size(), tones) << "the refusal beeps";
    // Overwriting inside the line is still allowed.
    type("b");
    EXPECT_EQ(line(0)[9], 'b');
    EXPECT_EQ(line(0).size(), 255u);
}

// Ctrl with a letter (and Ctrl+\ ] ^ _) other than Undo's and Redo's has no command
// in the text: it types nothing, in either mode, and leaves the text unmodified.
TEST_F(Session, ControlKeysWithoutACommandTypeNothing)
{
    // The keys are sent at column 1 and again after Right at column 2, so a key that moved the
    // cursor or typed a character would show in the checks.
    const std::string keys = "<C-s><C-q><C-x><C-o><C-w><C-u><C-c><C-\\><C-j><C-a>";
    for (bool insert : {false, true}) {
        load({"abc"});
        type(keys + "<Right>" + keys, insert);
        EXPECT_EQ(line(0), "abc") << (insert ? "insert" : "overwrite");
        EXPECT_EQ(win->cursorColumn, 2) << "only Right moved the cursor";
        EXPECT_FALSE(win->file->modified) << "nothing was changed";
    }
}

// Ctrl+P types the next key's character as it is; a key without a character, and
// a break key, types nothing.
TEST_F(Session, CtrlPTypesTheNextKeysCharacter)
{
    // Some expected strings are written in two pieces because a hex escape takes in every hex
    // digit after it: "\x1b" directly followed by "bc" would be read as one number. The x after
    // "\x13" is no hex digit and needs no split.
    struct { const char *keys; const char *line; } cases[] = {
        {"<C-p><C-l>", "\fbc"},
        {"<C-p><C-s>x", "\x13xc"},
        {"<C-p><Esc>", "\x1b" "bc"},
        {"<C-p><Enter>", "\rbc"},
        {"<C-p><Tab>", "\tbc"},
        {"<C-p><C-h>", "\bbc"},
        {"<C-p><C-p>", "\x10" "bc"},
        {"<C-p>q", "qbc"},
        {"<C-p><C-c>", "abc"},
        {"<C-p><C-\\>", "abc"},
        {"<C-p><F6>", "abc"},
        {"<Ins><C-p><C-z>", "\x1a" "abc"},
    };
    for (auto c : cases) {
        load({"abc"});
        // Without Ins the character replaces the "a"; the last case starts with Ins, so the "a" is
        // kept after it.
        type(c.keys);
        EXPECT_EQ(line(0), c.line) << c.keys;
    }
}

} // namespace
