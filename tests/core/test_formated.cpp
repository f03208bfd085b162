// Word wrap at the right margin (where a line breaks, where the moved text goes,
// where the cursor goes, and the text kept whole when the wrap cannot be done), the
// entry of tab stops, and a profile that keeps the new settings byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/driver/editor.h"
#include "editor/core/fileio.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/editing/formated.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

// A session with margin 10 and the cursor on the first line.
struct Wrap : ::testing::Test {
    void TearDown() override { resetSessionTable(); }
    void load(const Lines &texts, int tableSize = defaultMaxLines)
    {
        loadSession(texts, tableSize);
        win->settings.rightMargin = 10;
        at(1, 1);
    }
    // The cursor on a line of the window's first rows, at a screen column.
    void at(int line, int column, int offset = 0)
    {
        win->cursorRow = win->firstTextRow + line - win->topLine;
        win->cursorColumn = column;
        win->horizontalOffset = offset;
        win->currentLine = line;
        win->currentText = win->file->lineTable[line].text;
        win->currentLength = lineLength(line);
    }
};

TEST_F(Wrap, WhereALineBreaks)
{
    struct {
        const char *text;
        Lines after; // the line and the new one after it (the next line is blank)
    } cases[] = {
        {"aaaa bbbbbb", {"aaaa", "bbbbbb ", ""}},
        {"aaaaaaaaaa bb", {"aaaaaaaaaa", "bb ", ""}},      // a blank at the margin itself
        {"aa bb cc dd ee", {"aa bb cc", "dd ee ", ""}},    // the rightmost blank within the margin
        {"aaaa   bbbbbbb", {"aaaa  ", "bbbbbbb ", ""}},   // blanks before the break stay
        {"aaaa bbbbbb ", {"aaaa", "bbbbbb ", ""}},        // no second blank after the moved text
        {"a bcdefghijklm", {"a bcdefghi", "jklm ", ""}},  // a break at 1: at the margin, no letter lost
        {"  bcdefghijklm", {"  bcdefghi", "jklm ", ""}},
        {"abcdefghijkl", {"abcdefghijkl", ""}},           // no blank within the margin
        {"abcdefghijk l", {"abcdefghijk l", ""}},
        {" abcdefghijkl", {" abcdefghijkl", ""}},         // only a blank at 0
        {"aaaa bbbbb", {"aaaa bbbbb", ""}},               // not longer than the margin
    };
    for (auto c : cases) {
        load({c.text, ""});
        bool moved = wrapLine(0, false);
        EXPECT_EQ(sessionLines(), c.after) << c.text;
        EXPECT_EQ(moved, c.after.size() == 3) << c.text;
    }
}

TEST_F(Wrap, WhereTheMovedTextGoes)
{
    struct {
        Lines before, after;
        int leftMargin;
    } cases[] = {
        {{"aaaaaa bbbb", "cc"}, {"aaaaaa", "bbbb cc"}, 0},               // 5 + 2 fit the margin
        {{"aaaaaa bbbb", "cccccccc"}, {"aaaaaa", "bbbb ", "cccccccc"}, 0}, // 5 + 8 do not
        {{"aaaa bbbbbbbbbbbbbbb", "x"}, {"aaaa", "bbbbbbbbbbbbbbb ", "x"}, 0}, // wider than the margin
        {{"aaaa bbbbbb", "x"}, {"aaaa", "bbbbbb ", "x"}, 4},              // wider than margin - left
        {{"aaaaaaaaaa ", "next"}, {"aaaaaaaaaa", "next"}, 0},             // nothing moves but the blank
        {{"aaaaaaaaaa ", "   "}, {"aaaaaaaaaa", "", "   "}, 0},
    };
    for (auto c : cases) {
        load(c.before);
        win->settings.leftMargin = static_cast<int16_t>(c.leftMargin);
        EXPECT_TRUE(wrapLine(0, false));
        EXPECT_EQ(sessionLines(), c.after) << c.before[0] << " / " << c.before[1];
    }
}

TEST_F(Wrap, TheCursorStaysOnItsCharacter)
{
    struct {
        const char *text;
        int column, offset;
        bool insert;
        int line, wantColumn; // where the cursor ends
    } cases[] = {
        {"aaaa bbbbbb", 12, 0, false, 1, 7}, // after the typed word
        {"aaaa bbbbbb", 5, 0, false, 1, 1},  // on the dropped blank: the next line's start
        {"aaaa bbbbbb", 3, 0, false, 0, 3},  // in the kept part
        {"aaaa bbbbbb", 5, 0, true, 0, 5},   // inserting at the end of the kept part
        {"aaaa bbbbbb", 8, 0, true, 1, 3},   // inserting inside the moved word
        {"aaaa bbbbbb", 12, 0, true, 1, 7},
        {"aaaa bbbbbb", 9, 3, false, 1, 7},  // a shifted view shows the line's start again
        {"a bcdefghijklm", 14, 0, false, 1, 4}, // on the "m", moved with the margin's letter
    };
    for (auto c : cases) {
        load({c.text, ""});
        at(0, c.column, c.offset);
        wrapLine(0, c.insert);
        EXPECT_EQ(win->currentLine, c.line) << c.text << " from column " << c.column;
        EXPECT_EQ(win->cursorRow, win->firstTextRow + c.line) << c.text << " from column " << c.column;
        EXPECT_EQ(win->cursorColumn, c.wantColumn) << c.text << " from column " << c.column;
        EXPECT_EQ(win->horizontalOffset, 0) << c.text << " from column " << c.column;
    }
}

TEST_F(Wrap, OnTheWindowsLastRowTheTextScrolls)
{
    Lines texts(30, "x");
    texts[20] = "aaaa bbbbbb";
    load(texts);
    at(20, 12);
    ASSERT_EQ(win->cursorRow, win->bottomRow - 1);
    wrapCurrentLine();
    EXPECT_EQ(win->currentLine, 21);
    EXPECT_EQ(win->topLine, 1);
    EXPECT_EQ(win->cursorRow, win->bottomRow - 1);
    EXPECT_EQ(virtRowText(win->bottomRow - 2).substr(0, 9), "bbbbbb x ") << "the moved word before the next line's text";
    EXPECT_EQ(virtRowText(win->firstTextRow - 1).substr(0, 2), "x ");
}

TEST_F(Wrap, TypingAtTheDefaultMarginKeepsTheTextInOrder)
{
    // Insert mode at margin 80 scrolls the view before the line wraps; the typed
    // text must go on where the cursor went, on the next line.
    std::string typed;
    for (int i = 0; i < 20; i++)
        typed += "word ";
    typed += "end";
    loadSession({""});
    pushKeys("<Ins>" + typed);
    runPushedKeys();
    std::string first = lineAt(0), second = lineAt(1);
    EXPECT_LE(first.size(), 80u);
    EXPECT_EQ(first + " " + second, typed + " ");
    EXPECT_EQ(win->currentLine, 1);
    EXPECT_EQ(win->cursorColumn, static_cast<int>(second.size()));
    EXPECT_EQ(win->horizontalOffset, 0);
}

TEST_F(Wrap, TheFileAndTheBlockFollowTheNewLine)
{
    // A line typed beyond the end of the file: the moved text is part of the file.
    load({"x"});
    ASSERT_TRUE(allocateLine(20, 5));
    strcpy(win->file->lineTable[5].text, "aaaa bbbbbb");
    at(5, 1);
    EXPECT_TRUE(wrapLine(5, true));
    EXPECT_EQ(win->file->lineCount, 7);
    EXPECT_EQ(lineAt(6), "bbbbbb ");

    load({"one", "aaaa bbbbbb", "", "b1", "b2"});
    win->blockDefined = 2;
    win->blockStart = 3;
    win->blockStop = 4;
    at(1, 1);
    EXPECT_TRUE(wrapLine(1, false));
    EXPECT_EQ(win->blockStart, 4);
    EXPECT_EQ(win->blockStop, 5);
    EXPECT_EQ(lineAt(4), "b1");
}

TEST_F(Wrap, AWrapThatCannotBeDoneKeepsTheText)
{
    // The table's last line: nothing to move the text to.
    load({"x", "aaaa bbbbbb"}, 2);
    at(1, 12);
    pushKeys("<Esc>");
    EXPECT_FALSE(wrapLine(1, false));
    EXPECT_EQ(sessionLines(), (Lines{"x", "aaaa bbbbbb"}));
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    EXPECT_EQ(win->currentLine, 1);

    // A full table: the moved text goes in front of the next line while that stays
    // within 255 characters; else the line stays as it was.
    load({"aaaa bbbbbb", "cccccccc", "z"}, 3);
    pushKeys("<Esc>");
    EXPECT_TRUE(wrapLine(0, false));
    EXPECT_EQ(sessionLines(), (Lines{"aaaa", "bbbbbb cccccccc", "z"}));
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    std::string long250(250, 'c');
    load({"aaaa bbbbbb", long250, "z"}, 3);
    at(0, 12);
    pushKeys("<Esc>");
    EXPECT_FALSE(wrapLine(0, false));
    EXPECT_EQ(sessionLines(), (Lines{"aaaa bbbbbb", long250, "z"}));
    EXPECT_EQ(win->currentLine, 0);
    EXPECT_EQ(win->cursorColumn, 12);
    EXPECT_TRUE(virtualConsole.keys.empty()) << "one message each";
}

TEST(TabStops, EnteredPositions)
{
    struct {
        const char *answer;
        std::vector<int> stops; // after column 1
    } cases[] = {
        {"8,16,24", {8, 16, 24}},
        {"300,20,0,a,12", {20, 12}},
        {" 8, +16, -3,24x,254,255", {8, 16, 24, 254}},
        {"", {}},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
    };
    for (auto c : cases) {
        loadSession({""});
        pushKeys("<S-F2>" + std::string(c.answer) + "<Enter>");
        runPushedKeys();
        std::vector<int> got;
        int i = 1;
        for (; i < tabStopCount && win->settings.tabStops[i] != -1; i++)
            got.push_back(win->settings.tabStops[i]);
        EXPECT_EQ(win->settings.tabStops[0], 1) << c.answer;
        EXPECT_EQ(got, c.stops) << c.answer;
        EXPECT_LT(i, tabStopCount) << c.answer << ": the list keeps its end marker";
    }
    loadSession({""});
    pushKeys("<S-F2>8<Esc>");
    runPushedKeys();
    EXPECT_EQ(memcmp(win->settings.tabStops, defaultSettings.tabStops, sizeof defaultSettings.tabStops), 0)
        << "Esc keeps the stops";
}

// The bytes of a file.
TEST(SettingsProfile, NewTabStopsMarginAndKeysComeBackByteForByte)
{
    std::string dir = makeTestDirectory("velmar-formated");
    ASSERT_FALSE(dir.empty());
    std::string profile = dir + "/Notes.Ini";
    loadSession({"text"});
    clearAlternateKeys();
    win->settings.rightMargin = 33; // the Format menu's setting
    setLastPutName(profile);
    pushKeys("<S-F2>8,16,24<Enter><S-F10>q<Enter>first<Enter><S-F10>=<Enter>last<Enter><C-F4><Enter>");
    ASSERT_TRUE(runEditor(true, false));
    unsigned char saved[settingsRecordSize];
    encodeSettings(win->settings, saved);
    std::string bytes = readFileBytes(profile);
    std::string record(reinterpret_cast<char *>(saved), sizeof saved);
    EXPECT_EQ(bytes, std::string("\x1a\x08\x04\x00", 4) + record + "Q first\r\n= last\r\n" +
                         std::string("\x1a\x00\x00", 3));
    EXPECT_EQ(record.substr(0, 2), std::string("\x21\x00", 2));
    EXPECT_EQ(record.substr(6, 10), std::string("\x01\x00\x08\x00\x10\x00\x18\x00\xff\xff", 10));

    resetSettings();
    clearAlternateKeys();
    FILE *file = fopen(profile.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(readSettingsBlock(file, 0, win->settings));
    fclose(file);
    unsigned char loaded[settingsRecordSize];
    encodeSettings(win->settings, loaded);
    EXPECT_EQ(memcmp(loaded, saved, sizeof saved), 0);
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('Q')], "first");
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('=')], "last");
    ASSERT_EQ(writeLines(profile, noLines, 0, withSettingsBlock, replaceSafely, win->file->format, nullptr),
              saveWritten);
    EXPECT_EQ(readFileBytes(profile), bytes) << "saved again, the profile is the same";
    clearAlternateKeys();
    removeTestDirectory(dir);
}

} // namespace
