// Terminal output: attributes to SGR, and the flush that sends only what changed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/termout.h"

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

int countOf(const std::string &text, const std::string &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        count++;
    return count;
}

// Absolute moves in a flush (CSI row;col H).
int movesIn(const std::string &text)
{
    int count = 0;
    for (size_t i = 0; i + 1 < text.size(); i++) {
        if (text[i] != '\x1b' || text[i + 1] != '[')
            continue;
        size_t j = i + 2;
        while (j < text.size() && (isdigit(static_cast<unsigned char>(text[j])) || text[j] == ';'))
            j++;
        if (j < text.size() && text[j] == 'H' && j > i + 2)
            count++;
    }
    return count;
}

// A screen of blanks (attribute 07) that the terminal already shows, with the
// cursor visible as an underline at the top-left.
struct FlushFixture : ::testing::Test {
    Cell cells[screenRows][screenColumns];
    TerminalShows shows;
    CursorWanted cursor = {0, 0, true, cursorLookUnderline};

    void SetUp() override
    {
        for (auto &row : cells) {
            for (Cell &cell : row)
                cell = Cell{' ', 0x07};
        }
        forgetTerminalShows(shows);
        flush();
    }
    std::string flush(bool monochrome = false, bool linuxConsole = false)
    {
        return buildFlush(shows, cells, cursor, monochrome, linuxConsole);
    }
    void put(int row, int column, const char *text, unsigned char attr)
    {
        for (size_t i = 0; i < strlen(text); i++)
            cells[row][column + static_cast<int>(i)] = Cell{static_cast<unsigned char>(text[i]), attr};
    }
};

TEST_F(FlushFixture, FirstFlushClearsAndSendsEverythingWithoutControlBytes)
{
    for (int i = 0; i < 256; i++)
        cells[i / screenColumns][i % screenColumns] = Cell{static_cast<unsigned char>(i), 0x1E};
    forgetTerminalShows(shows);
    std::string out = flush();
    EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u) << "synchronized output begins the flush";
    EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l");
    EXPECT_EQ(countOf(out, "\x1b[2J"), 1);
    EXPECT_EQ(countOf(out, "\xe2\x98\xba"), 1) << "byte 1 as its smiley";
    for (unsigned char c : out)
        EXPECT_TRUE(c >= 0x20 || c == 0x1B) << "control byte " << int(c) << " reached the terminal";
}

TEST_F(FlushFixture, NothingChangedSendsNothing)
{
    EXPECT_EQ(flush(), "");
}

TEST_F(FlushFixture, OnlyTheChangedRunIsSentAfterOneMove)
{
    put(3, 10, "abc", 0x1F);
    std::string out = flush();
    EXPECT_EQ(countOf(out, "\x1b[4;11H"), 1);
    EXPECT_EQ(countOf(out, "abc"), 1);
    EXPECT_EQ(countOf(out, "\x1b[97;44m"), 1) << "from 07 both colours change";
    EXPECT_EQ(movesIn(out), 2) << "the run, then the cursor back to 1;1: " << out;
    EXPECT_EQ(countOf(out, " "), 0) << "unchanged blanks are not sent again";
    EXPECT_EQ(countOf(out, "\x1b[?25l"), 1) << "cursor hidden during the flush";
    EXPECT_EQ(out.substr(out.size() - 18), "\x1b[1H\x1b[?25h\x1b[?2026l");
}

TEST_F(FlushFixture, ContiguousRunsNeedNoMoveAndSgrOnlyOnChange)
{
    put(5, 0, "ab", 0x1F);
    put(5, 2, "cd", 0x4F);
    put(7, 0, "ef", 0x4F);
    std::string out = flush();
    EXPECT_EQ(countOf(out, "\x1b[6H\x1b[97;44mab\x1b[41mcd"), 1)
        << "a new attribute without a move, only the background sent";
    EXPECT_EQ(countOf(out, "\x1b[41m"), 1) << "row 8 keeps the attribute in effect";
    EXPECT_EQ(countOf(out, "\x1b[8Hef"), 1);
}

TEST_F(FlushFixture, SeparateRunsMoveAndTheLastColumnForgetsTheCursor)
{
    put(2, 10, "x", 0x07);
    put(2, 12, "y", 0x07);
    put(3, 78, "zz", 0x07);
    put(4, 0, "w", 0x07);
    std::string out = flush();
    EXPECT_EQ(countOf(out, "\x1b[3;11Hx y"), 1) << "a one-blank gap is cheaper to send than a move";
    EXPECT_EQ(countOf(out, "\x1b[4;79Hzz\x1b[5Hw"), 1);
    EXPECT_EQ(countOf(out, "\x1b[0;37;40m"), 0) << "the attribute is already in effect";
}

TEST_F(FlushFixture, LongGapsAndGapsOfOtherCellsAreMovedPast)
{
    put(2, 0, "a", 0x07);
    put(2, 20, "b", 0x07);    // nineteen unchanged blanks: a move is cheaper
    put(4, 0, "\xCD\xCD\xCD", 0x07);
    flush();
    put(4, 0, "x", 0x07);
    put(4, 2, "y", 0x07);     // the unchanged box character is not sent again
    put(6, 0, "c", 0x1F);
    put(6, 2, "d", 0x1F);     // the blank between has another attribute
    std::string out = flush();
    EXPECT_EQ(countOf(out, "\x1b[5Hx\x1b[5;3Hy"), 1) << out;
    EXPECT_EQ(countOf(out, "c\x1b[7;3H"), 1) << out;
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
    EXPECT_EQ(flush(), "\x1b[11;21H");
    cursor.look = cursorLookBlock;
    EXPECT_EQ(flush(), "\x1b[2 q");
    cursor.visible = false;
    EXPECT_EQ(flush(), "\x1b[?25l");
    cursor.visible = true;
    EXPECT_EQ(flush(), "\x1b[?25h");
    cursor.look = cursorLookUnderline;
    EXPECT_EQ(flush(false, true), "\x1b[?2c") << "the Linux console's own form";
}

TEST_F(FlushFixture, MonochromeFlushUsesReverseVideo)
{
    put(0, 0, "menu", 0x70);
    std::string out = flush(true);
    EXPECT_EQ(countOf(out, "\x1b[0;7mmenu"), 1);
}

} // namespace
