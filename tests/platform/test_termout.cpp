// Terminal output: attributes to SGR, and the flush that sends only what changed,
// checked on a model of the terminal wherever the exact bytes are not the point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/termout.h"
#include "tests/support/termmodel.h"

namespace {

TEST(TermOut, ColourAttributesInAnsiOrder)
{
    struct { unsigned char attr; const char *sgr; } cases[] = {
        {0x07, "\x1b[0;37;40m"},  {0x01, "\x1b[0;34;40m"},  {0x06, "\x1b[0;33;40m"},
        {0x1F, "\x1b[0;97;44m"},  {0x30, "\x1b[0;30;46m"},  {0x4F, "\x1b[0;97;41m"},
        {0x0E, "\x1b[0;93;40m"},  {0x0C, "\x1b[0;91;40m"},  {0x71, "\x1b[0;34;47m"},
        {0x5D, "\x1b[0;95;45m"},  {0x2B, "\x1b[0;96;42m"},  {0x08, "\x1b[0;90;40m"},
        {0xC0, "\x1b[0;30;101m"}, {0x8A, "\x1b[0;92;100m"}, {0xF8, "\x1b[0;90;107m"},
    };
    for (auto c : cases)
        EXPECT_EQ(sgrForAttribute(c.attr, false), c.sgr) << std::hex << int(c.attr);
}

TEST(TermOut, MonochromeShowsOnlyReverseAndBold)
{
    struct { unsigned char attr; const char *sgr; } cases[] = {
        {0x07, "\x1b[0m"},     {0x0F, "\x1b[0;1m"},   {0x70, "\x1b[0;7m"},
        {0x79, "\x1b[0;1;7m"}, {0xF8, "\x1b[0;1;7m"}, {0x1F, "\x1b[0;1m"},
        {0x4A, "\x1b[0;1m"},   {0x30, "\x1b[0m"},
    };
    for (auto c : cases)
        EXPECT_EQ(sgrForAttribute(c.attr, true), c.sgr) << std::hex << int(c.attr);
}

TEST(TermOut, TerminalsWithoutColours)
{
    EXPECT_FALSE(terminalLacksColours("xterm-256color", nullptr));
    EXPECT_FALSE(terminalLacksColours("linux", ""));
    EXPECT_TRUE(terminalLacksColours("dumb", nullptr));
    EXPECT_TRUE(terminalLacksColours("vt100", nullptr));
    EXPECT_TRUE(terminalLacksColours("vt220", nullptr));
    EXPECT_TRUE(terminalLacksColours(nullptr, nullptr));
    EXPECT_TRUE(terminalLacksColours("xterm", "1"));
}

// A screen of blanks (attribute 07) that the terminal already shows, with the
// cursor visible as an underline at the top-left. Every flush is applied to a model
// of the terminal, which the tests compare with the cells; the model starts as the
// backend leaves the terminal before its first flush, with autowrap off.
struct FlushFixture : ::testing::Test {
    Cell cells[screenRows][screenColumns];
    TerminalShows shows;
    TerminalModel model;
    CursorWanted cursor = {0, 0, true, cursorLookUnderline};

    void SetUp() override
    {
        for (auto &row : cells) {
            for (Cell &cell : row)
                cell = Cell{' ', 0x07};
        }
        forgetTerminalShows(shows);
        resetModel();
        flush();
    }
    void resetModel()
    {
        termModelReset(model);
        termModelApply(model, "\x1b[?7l");
    }
    std::string flush(bool monochrome = false, bool linuxConsole = false)
    {
        std::string out = buildFlush(shows, cells, cursor, monochrome, linuxConsole);
        termModelClearCounts(model);
        termModelApply(model, out);
        return out;
    }
    void put(int row, int column, const char *text, unsigned char attr)
    {
        for (size_t i = 0; i < strlen(text); i++)
            cells[row][column + static_cast<int>(i)] = Cell{static_cast<unsigned char>(text[i]), attr};
    }
    // The terminal shows the cells and the wanted cursor, every glyph was written
    // inside synchronized output with the cursor hidden, and the flush took at most
    // `budget` bytes.
    void expectShown(const std::string &out, size_t budget, bool monochrome = false)
    {
        EXPECT_EQ(model.unexpected, "") << out;
        EXPECT_EQ(termModelDifferences(model, cells, monochrome), "") << out;
        EXPECT_LE(out.size(), budget) << out;
        EXPECT_EQ(model.syncDepth, 0) << "synchronized output is ended";
        EXPECT_EQ(model.glyphsOutsideSync, 0);
        EXPECT_EQ(model.glyphsWhileShown, 0) << "the cursor is hidden while cells are written";
        EXPECT_EQ(model.cursorShown, cursor.visible);
        if (cursor.visible) {
            EXPECT_EQ(model.row, cursor.row);
            EXPECT_EQ(model.column, cursor.column);
        }
    }
};

TEST_F(FlushFixture, FirstFlushClearsAndSendsEverythingWithoutControlBytes)
{
    for (int i = 0; i < 256; i++)
        cells[i / screenColumns][i % screenColumns] = Cell{static_cast<unsigned char>(i), 0x1E};
    put(24, 70, "end", 0xCF);
    forgetTerminalShows(shows);
    resetModel();
    std::string out = flush();
    expectShown(out, 2000 + 256 * 2 + 25 * 8 + 40);
    EXPECT_EQ(model.syncBegins, 1);

    // A terminal that another program wrote on is drawn whole again once forgotten.
    put(12, 0, "after", 0x70);
    resetModel();
    forgetTerminalShows(shows);
    expectShown(flush(), 2000 + 256 * 2 + 25 * 8 + 60);
}

TEST_F(FlushFixture, NothingChangedSendsNothing)
{
    EXPECT_EQ(flush(), "");
}

TEST_F(FlushFixture, OnlyTheChangedRunIsSentAfterOneMove)
{
    put(3, 10, "abc", 0x1F);
    std::string out = flush();
    expectShown(out, 50);
    EXPECT_EQ(model.glyphsWritten, 3) << "unchanged blanks are not sent again";
}

TEST_F(FlushFixture, ContiguousRunsNeedNoMoveAndSgrOnlyOnChange)
{
    put(5, 0, "ab", 0x1F);
    put(5, 2, "cd", 0x4F);
    put(7, 0, "ef", 0x4F);
    put(7, 78, "gh", 0x8A);
    std::string out = flush();
    expectShown(out, 77);
    EXPECT_EQ(model.glyphsWritten, 8);
}

TEST_F(FlushFixture, SeparateRunsMoveAndTheLastColumnHoldsTheCursor)
{
    put(2, 10, "x", 0x07);
    put(2, 12, "y", 0x07);    // a one-blank gap is cheaper to send than a move
    put(3, 78, "zz", 0x07);   // autowrap off: the cursor stays in the last column,
    put(4, 79, "v", 0x07);    // so a line feed goes down to the next row's
    put(20, 79, "u", 0x07);   // and VPA further down
    put(21, 0, "w", 0x07);    // CR LF to the first column of the next row
    std::string out = flush();
    expectShown(out, 64);
    EXPECT_EQ(model.glyphsWritten, 8);
}

TEST_F(FlushFixture, AColumnReachedByCountingGlyphsIsLeftByAnAbsoluteMove)
{
    // The glyphs leave the cursor where it is wanted, by counting: a terminal that drew
    // one of them two columns wide has it elsewhere, so the next flush moves from there
    // by CUP or CHA, never by a line feed, VPA or BS, which keep the column or count
    // from it.
    struct { int row, column; const char *notSent; } cases[] = {
        {6, 13, "\n"},     // the next row, the same column
        {12, 13, "\x1b[13d"},
        {5, 12, "\b"},     // one column left
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.notSent);
        put(5, 10, "abc", 0x07);
        cursor.row = 5;
        cursor.column = 13;
        expectShown(flush(), 40);
        put(c.row, c.column, "d", 0x07);
        cursor.row = c.row;
        cursor.column = c.column + 1;
        std::string out = flush();
        expectShown(out, 40);
        EXPECT_EQ(out.find(c.notSent), std::string::npos) << out;
        put(5, 10, "   ", 0x07);
        put(c.row, c.column, " ", 0x07);
        flush();
    }
}

TEST_F(FlushFixture, LongGapsAndGapsOfOtherCellsAreMovedPast)
{
    put(2, 0, "a", 0x07);
    put(2, 20, "b", 0x07);    // nineteen unchanged blanks: a move is cheaper
    put(4, 0, "\xCD\xCD\xCD", 0x07);
    expectShown(flush(), 58);
    put(4, 0, "x", 0x07);
    put(4, 2, "y", 0x07);     // the unchanged box character between is not sent again
    put(6, 0, "c", 0x1F);
    put(6, 2, "d", 0x1F);     // the blank between has another attribute
    std::string out = flush();
    expectShown(out, 64);
    EXPECT_EQ(model.glyphsWritten, 4);
}

TEST(TermOut, AttributeChangesSendOnlyWhatDiffers)
{
    EXPECT_EQ(sgrForChange(-1, 0x1F, false), "\x1b[0;97;44m") << "unknown: the full form";
    EXPECT_EQ(sgrForChange(0x17, 0x1F, false), "\x1b[97m");
    EXPECT_EQ(sgrForChange(0x1F, 0xCF, false), "\x1b[101m") << "bright background";
    EXPECT_EQ(sgrForChange(0x07, 0x70, false), "\x1b[30;47m");
    EXPECT_EQ(sgrForChange(0x07, 0x70, true), "\x1b[0;7m") << "monochrome always resets";
}

TEST_F(FlushFixture, CursorOnlyChangesNeedNoSynchronizedOutput)
{
    cursor.row = 10;
    cursor.column = 20;
    expectShown(flush(), 8);
    cursor.look = cursorLookBlock;
    expectShown(flush(), 5);
    EXPECT_EQ(model.cursorShape, 2) << "a block";
    cursor.visible = false;
    expectShown(flush(), 6);
    cursor.visible = true;
    expectShown(flush(), 6);
    EXPECT_EQ(model.syncBegins, 0);
    cursor.look = cursorLookUnderline;
    EXPECT_EQ(flush(false, true), "\x1b[?2c") << "the Linux console's own form";
}

TEST_F(FlushFixture, MonochromeFlushUsesReverseVideo)
{
    forgetTerminalShows(shows);
    resetModel();
    expectShown(flush(true), 2000 + 25 * 8 + 40, true);
    put(0, 0, "menu", 0x70);
    put(0, 4, "key", 0x7F);
    put(1, 0, "text", 0x1E);
    expectShown(flush(true), 67, true);
}

// Many small changes of every kind, each flush checked on the model: what the
// terminal shows never drifts from the cells, and a flush costs at most a move, an
// attribute and a glyph for each changed cell.
TEST_F(FlushFixture, ManyChangesStayInStep)
{
    const unsigned char attributes[] = {0x07, 0x1F, 0x1E, 0x70, 0x4F, 0x8A, 0xCF, 0x30, 0x08, 0x0F};
    for (bool monochrome : {false, true}) {
        forgetTerminalShows(shows);
        resetModel();
        flush(monochrome);
        uint32_t seed = 12345;
        auto next = [&seed](int below) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(below));
        };
        for (int round = 0; round < 300; round++) {
            int changes = 1 + next(round % 10 == 0 ? 200 : 12);
            for (int i = 0; i < changes; i++) {
                int row = next(screenRows), column = next(screenColumns);
                int length = 1 + next(6);
                unsigned char attr = attributes[next(sizeof attributes)];
                for (int c = column; c < column + length && c < screenColumns; c++)
                    cells[row][c] = Cell{static_cast<unsigned char>(next(3) == 0 ? next(256) : 'a' + next(26)), attr};
            }
            cursor = CursorWanted{next(screenRows), next(screenColumns), next(8) != 0,
                                  next(2) == 0 ? cursorLookBlock : cursorLookUnderline};
            std::string out = flush(monochrome);
            SCOPED_TRACE("round " + std::to_string(round) + (monochrome ? " monochrome" : " colour"));
            expectShown(out, 40 + static_cast<size_t>(changes) * 6 * 24, monochrome);
            if (HasFailure())
                return;
        }
    }
}

// A text row of the editing screen (row 5: the text in columns 1 to 79, the scroll
// bar's cell in the last column) and the column field of the status row, as the
// editor draws them for a line, a first column shown and a cursor column.
struct EditedRow : FlushFixture {
    static const int row = 5;
    bool marked = false; // columns 21 to 25 of the line are a marked block

    void drawLine(const std::string &line, int shownFrom, int cursorColumn)
    {
        for (int column = 0; column < screenColumns - 1; column++) {
            size_t at = static_cast<size_t>(shownFrom + column);
            unsigned char ch = at < line.size() ? static_cast<unsigned char>(line[at]) : ' ';
            cells[row][column] = Cell{ch, static_cast<unsigned char>(marked && at >= 20 && at < 25 ? 0x70 : 0x07)};
        }
        cells[row][screenColumns - 1] = Cell{0xB1, 0x20};
        std::string field = std::to_string(cursorColumn + 1);
        field.insert(0, 4 - field.size(), ' ');
        put(24, 40, ("Column: " + field).c_str(), 0x70);
        cursor = CursorWanted{row, cursorColumn - shownFrom, true, cursorLookBlock};
    }
    // The flush of the terminal backend, which sends a small change unwrapped.
    std::string flushChanged()
    {
        std::string out = buildChangedFlush(shows, cells, cellBufferAllChanged(), cursor, false, false);
        termModelApply(model, out);
        return out;
    }
    void expectShownWithin(const std::string &out, size_t budget)
    {
        EXPECT_EQ(model.unexpected, "") << out;
        EXPECT_EQ(termModelDifferences(model, cells, false), "") << out;
        EXPECT_LE(out.size(), budget) << out;
        EXPECT_EQ(model.row, cursor.row) << out;
        EXPECT_EQ(model.column, cursor.column) << out;
    }
};

// Typing, Delete and Backspace move the rest of the line sideways: the terminal moves
// it with ICH or DCH and puts the scroll bar's cell back with the opposite one, so a
// key costs about what a peer sends; the cells still wrong (the new text, the blanks
// ICH and DCH brought in, the column field) go as cells.
TEST_F(EditedRow, SidewaysEditsMoveTheRestOfTheLineOnTheTerminal)
{
    const std::string words = "alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november";
    struct Case {
        const char *name;
        size_t length;   // of the line before the edit
        int at;          // where the edit is
        int count;       // characters typed (> 0) or deleted (< 0)
        bool backspace;  // deleted before the cursor (the cursor moves left)
        const char *typed;
        int shownFrom;   // first column of the line shown, before and after
        int shownAfter;
        size_t budget;
    } cases[] = {
        {"a character typed", 60, 30, 1, false, "x", 0, 0, 40},
        {"three typed before one flush", 60, 30, 3, false, "xyz", 0, 0, 44},
        {"a space typed", 60, 30, 1, false, " ", 0, 0, 45},
        {"typed in the marked block", 60, 22, 1, false, "x", 0, 0, 48},
        {"typed at the first column", 60, 0, 1, false, "x", 0, 0, 36},
        {"typed in a line filling the window", 79, 30, 1, false, "x", 0, 0, 45},
        {"Delete", 60, 30, -1, false, "", 0, 0, 20},
        {"Delete of a word", 60, 30, -6, false, "", 0, 0, 28},
        {"Delete in a line longer than the window", 85, 30, -1, false, "", 0, 0, 20},
        {"Delete at the first column", 60, 0, -1, false, "", 0, 0, 24},
        {"Backspace", 60, 30, -1, true, "", 0, 0, 41},
        {"the line shown from column 11", 85, 40, 0, false, "", 0, 10, 35},
        {"the line shown from column 1 again", 85, 40, 0, false, "", 10, 0, 35},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        marked = strstr(c.name, "marked") != nullptr;
        std::string line = words.substr(0, c.length);
        line.resize(c.length, '.');
        int cursorColumn = c.at + (c.backspace ? 1 : 0);
        drawLine(line, c.shownFrom, cursorColumn);
        flushChanged();
        for (bool attributeOfTheStatus : {false, true}) {
            // The attribute in effect is the text's or the status field's: the blanks
            // ICH and DCH bring in take the background in effect, never the text's.
            std::string edited = line;
            int column = cursorColumn;
            if (c.count > 0) {
                edited.insert(static_cast<size_t>(c.at), c.typed);
                column += c.count;
            } else if (c.count < 0) {
                edited.erase(static_cast<size_t>(c.at), static_cast<size_t>(-c.count));
                column = c.at;
            }
            drawLine(edited, c.shownAfter, column);
            if (attributeOfTheStatus)
                shows.pen.attribute = 0x70, termModelApply(model, "\x1b[30;47m");
            std::string out = flushChanged();
            SCOPED_TRACE(attributeOfTheStatus ? "status attribute in effect" : "text attribute in effect");
            expectShownWithin(out, c.budget + (attributeOfTheStatus ? 8 : 0));
            drawLine(line, c.shownFrom, cursorColumn);
            flushChanged();
        }
    }
}

// Random typing, deleting and sideways scrolling in random rows (the odd ones with a
// scroll bar's cell in the last column, the even ones text up to the edge), with other
// changes and the attribute in effect anything: each flush, checked on the model,
// leaves the terminal showing the cells.
TEST_F(FlushFixture, SidewaysEditsStayInStep)
{
    const unsigned char attributes[] = {0x07, 0x1F, 0x70, 0x4F, 0x8A, 0x20};
    for (bool monochrome : {false, true}) {
        uint32_t seed = 777;
        auto next = [&seed](int below) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(below));
        };
        for (int row = 0; row < screenRows; row++) {
            for (int column = 0; column < screenColumns; column++)
                cells[row][column] = Cell{static_cast<unsigned char>(next(4) == 0 ? ' ' : 'a' + next(26)),
                                          attributes[next(3) == 0 ? next(sizeof attributes) : 0]};
            if (row % 2 == 1)
                cells[row][screenColumns - 1] = Cell{0xB1, 0x20};
        }
        forgetTerminalShows(shows);
        resetModel();
        flush(monochrome);
        for (int round = 0; round < 400; round++) {
            int row = next(screenRows), at = next(screenColumns - 1), count = 1 + next(next(4) == 0 ? 30 : 4);
            Cell *line = cells[row];
            int last = row % 2 == 1 ? screenColumns - 2 : screenColumns - 1; // the text's last column
            count = count > last - at + 1 ? last - at + 1 : count;
            if (next(2) == 0) {
                for (int column = last; column >= at + count; column--)
                    line[column] = line[column - count];
                for (int column = at; column < at + count; column++)
                    line[column] =
                        Cell{static_cast<unsigned char>('A' + next(26)), attributes[next(sizeof attributes)]};
            } else {
                for (int column = at; column + count <= last; column++)
                    line[column] = line[column + count];
                for (int column = last - count + 1; column <= last; column++)
                    line[column] = Cell{static_cast<unsigned char>(next(2) == 0 ? ' ' : 'z'), 0x07};
            }
            if (next(3) == 0)
                cells[next(screenRows)][next(screenColumns)] = Cell{static_cast<unsigned char>(next(256)), 0x1E};
            cursor = CursorWanted{row, at, true, cursorLookBlock};
            std::string out = buildChangedFlush(shows, cells, cellBufferAllChanged(), cursor, monochrome, false);
            termModelApply(model, out);
            SCOPED_TRACE("round " + std::to_string(round) + (monochrome ? " monochrome" : " colour"));
            EXPECT_EQ(model.unexpected, "") << out;
            EXPECT_EQ(termModelDifferences(model, cells, monochrome), "") << out;
            EXPECT_LE(out.size(), static_cast<size_t>(60 + 10 * screenColumns)) << out;
            EXPECT_EQ(model.row, cursor.row);
            EXPECT_EQ(model.column, cursor.column);
            if (HasFailure())
                return;
        }
    }
}

// True when the bytes hold a sequence CSI [digits] `final`.
bool hasSequence(const std::string &out, char final)
{
    for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
        size_t end = at + 2;
        while (end < out.size() && out[end] >= '0' && out[end] <= '9')
            end++;
        if (end < out.size() && out[end] == final)
            return true;
    }
    return false;
}

// A row's blanks of one attribute go as one erase where the terminal fills erased
// cells with the background in effect, or in monochrome where they have the default
// look: EL to the row's end when the last cell is sent anyway, ECH where a cell after
// them stays; elsewhere they go as cells.
TEST_F(FlushFixture, BlanksOfOneAttributeAreErasedWhereThatIsSafe)
{
    struct {
        bool backgroundErase, monochrome;
        unsigned char blank;
        bool lastKept; // the last column shows what it should already
        const char *erase; // the erase expected, "" for none
        const char *what;
    } cases[] = {
        {true, false, 0x1F, false, "\x1b[K", "colour, to the row's end"},
        {true, false, 0x1F, true, "\x1b[75X", "colour, the last cell kept"},
        {false, false, 0x1F, false, "", "colour, a terminal without bce"},
        {false, true, 0x1F, false, "\x1b[K", "monochrome, default look, any terminal"},
        {false, true, 0x1F, true, "", "monochrome without bce, the last cell kept: no ECH"},
        {true, true, 0x1F, true, "\x1b[75X", "monochrome with bce, the last cell kept"},
        {true, true, 0x70, false, "", "monochrome reverse video: no erase copies it"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        shows.backgroundErase = c.backgroundErase;
        for (auto &row : cells)
            for (Cell &cell : row)
                cell = Cell{'x', 0x07};
        forgetTerminalShows(shows);
        resetModel();
        flush(c.monochrome);
        for (int column = 0; column < screenColumns; column++)
            cells[3][column] = Cell{' ', c.blank};
        put(3, 0, "text", c.blank);
        if (c.lastKept)
            cells[3][79] = Cell{'x', 0x07};
        cursor = CursorWanted{3, 4, true, cursorLookUnderline};
        std::string out = flush(c.monochrome);
        std::string erase = c.erase;
        expectShown(out, erase.empty() ? 140 : 60, c.monochrome);
        if (erase.empty()) {
            EXPECT_EQ(out.find("\x1b[K"), std::string::npos) << out;
            EXPECT_FALSE(hasSequence(out, 'X')) << out;
        } else {
            EXPECT_NE(out.find(erase), std::string::npos) << out;
        }
        if (HasFailure())
            return;
    }
    shows.backgroundErase = false;
}

// Random rows of text with blank tails and blank stretches of random attributes, a
// scroll bar's cell on some, typing and deleting in the middle of them, on a terminal
// with bce in colour and in monochrome and on one without it in monochrome: each flush,
// checked on the model, leaves the terminal showing the cells (blanks looking alike
// whatever foreground an erase gave them), and with bce the erases pay.
TEST_F(FlushFixture, ErasedBlanksStayInStep)
{
    const unsigned char attributes[] = {0x07, 0x1F, 0x70, 0x4F, 0x8A, 0x20, 0x0F};
    struct { bool backgroundErase, monochrome; } terminals[] = {{true, false}, {true, true}, {false, true}};
    for (auto terminal : terminals) {
        SCOPED_TRACE(testing::Message() << "bce " << terminal.backgroundErase << " monochrome "
                                        << terminal.monochrome);
        shows.backgroundErase = terminal.backgroundErase;
        uint32_t seed = 4242;
        auto next = [&seed](int below) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(below));
        };
        forgetTerminalShows(shows);
        resetModel();
        flush(terminal.monochrome);
        size_t total = 0;
        int erases = 0, characterEdits = 0;
        for (int round = 0; round < 400; round++) {
            int row = next(screenRows);
            Cell *line = cells[row];
            unsigned char attr = attributes[next(sizeof attributes)];
            int kind = next(4);
            if (kind == 0) {
                // A new line of text: its blanks to the end, or to the scroll bar.
                int length = next(60);
                for (int column = 0; column < screenColumns; column++)
                    line[column] = Cell{static_cast<unsigned char>(column < length ? 'a' + next(26) : ' '), attr};
                if (next(2) == 0)
                    line[screenColumns - 1] = Cell{0xB1, 0x20};
            } else if (kind == 1) {
                // A stretch of blanks in the middle (a box, a cleared field).
                int at = next(screenColumns), length = 1 + next(30);
                for (int column = at; column < at + length && column < screenColumns; column++)
                    line[column] = Cell{static_cast<unsigned char>(next(8) == 0 ? 0 : ' '), attr};
            } else {
                // Typing or deleting: the text moves, blanks come in.
                int at = next(screenColumns - 1), last = screenColumns - 2;
                if (kind == 2) {
                    for (int column = last; column > at; column--)
                        line[column] = line[column - 1];
                    line[at] = Cell{static_cast<unsigned char>('A' + next(26)), line[at].attr};
                } else {
                    for (int column = at; column < last; column++)
                        line[column] = line[column + 1];
                    line[last] = Cell{' ', line[last].attr};
                }
            }
            cursor = CursorWanted{row, next(screenColumns), next(8) != 0, cursorLookBlock};
            std::string out = buildChangedFlush(shows, cells, cellBufferAllChanged(), cursor, terminal.monochrome, false);
            termModelApply(model, out);
            total += out.size();
            erases += hasSequence(out, 'K') || hasSequence(out, 'X');
            characterEdits += hasSequence(out, '@') || hasSequence(out, 'P');
            SCOPED_TRACE("round " + std::to_string(round));
            EXPECT_EQ(model.unexpected, "") << out;
            EXPECT_EQ(termModelDifferences(model, cells, terminal.monochrome), "") << out;
            EXPECT_EQ(model.row, cursor.visible ? cursor.row : model.row);
            if (HasFailure())
                return;
        }
        EXPECT_GT(erases, 20) << "the rounds erase";
        if (terminal.backgroundErase && !terminal.monochrome) {
            EXPECT_GT(characterEdits, 20) << "the rounds move text sideways";
            EXPECT_LT(total, 400u * 60u) << "the blanks of a new line cost one erase";
        }
    }
    shows.backgroundErase = false;
}

} // namespace
