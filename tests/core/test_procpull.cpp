// The menu-only commands where the state they need is out of reach of keys or the
// point is internal: the zone labels for every width of column, the codes that
// flip nothing, Insert Lines at a full table and on an illegal line, Delete Lines
// past the end of the file, and Cut and Paste around the window and the paste file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/driver/velmar.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/editing/disped.h"
#include "editor/ui/cmdtable.h"
#include "editor/ui/procpull.h"
#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

struct MenuCommands : ::testing::Test {
    std::string directory;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-menus");
        ::pasteFile.name = directory + "/CP000001.Bfr";
        ::pasteFile.written = FileIdentity{};
    }
    void TearDown() override
    {
        resetSessionTable();
        removeTestDirectory(directory);
        ::pasteFile.name.clear();
        ::pasteFile.written = FileIdentity{};
    }
    void load(int count, int tableSize = defaultMaxLines)
    {
        Lines texts;
        for (int i = 0; i < count; i++)
            texts.push_back("L" + std::to_string(i));
        loadSession(texts, tableSize);
        win->settings.soundMode = 0;
    }
    void cursorOn(int line) { win->cursorRow = win->firstTextRow + line - win->topLine; }
    void run(const std::string &keys)
    {
        pushKeys(keys);
        runPushedKeys();
    }
    std::string pasteFile()
    {
        return readFileBytes(::pasteFile.name);
    }
};

Lines named(std::initializer_list<int> numbers)
{
    Lines all;
    for (int n : numbers)
        all.push_back("L" + std::to_string(n));
    return all;
}

TEST_F(MenuCommands, TheZoneLabelsShowTheirColumnsBeforeTheLastBlank)
{
    struct Case {
        int start, stop;
        const char *startLabel, *stopLabel;
    } cases[] = {
        {5, 72, "Start :   5 ", "Stop  :  72 "},
        {1, 80, "Start :   1 ", "Stop  :  80 "},
        {120, 255, "Start : 120 ", "Stop  : 255 "}, // a zone read from a file
    };
    for (const Case &c : cases) {
        load(1);
        win->settings.sortZoneStart = static_cast<int16_t>(c.start);
        win->settings.sortZoneStop = static_cast<int16_t>(c.stop);
        refreshSortLabels();
        EXPECT_STREQ(sortLabels.start, c.startLabel);
        EXPECT_STREQ(sortLabels.stop, c.stopLabel);
    }
}

TEST_F(MenuCommands, DirectionTwiceBringsTheArrowBackAndTheUnusedModeCodesFlipNothing)
{
    load(1);
    drawModeIndicators();
    unsigned char arrow = virtCell(24, 63).ch;
    unsigned char before[settingsRecordSize], after[settingsRecordSize];
    encodeSettings(win->settings, before);
    runCommand(cmdSortDirection);
    EXPECT_NE(virtCell(24, 63).ch, arrow);
    runCommand(cmdSortDirection);
    EXPECT_EQ(virtCell(24, 63).ch, arrow);
    // Codes that name no command run nothing.
    for (int code : {171, 173}) {
        runCommand(static_cast<Command>(code));
        encodeSettings(win->settings, after);
        EXPECT_EQ(memcmp(before, after, settingsRecordSize), 0) << code;
    }
}

TEST_F(MenuCommands, InsertLinesStopsAtTheFirstLineTheTableRefuses)
{
    load(8, 10);
    run("<A-l><A-r>5<Enter><Esc>"); // one message, acknowledged once
    EXPECT_EQ(win->file->lineCount, 10);
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    EXPECT_EQ(win->currentLine, 2) << "the cursor on the last line inserted";
}

// Insert Lines opens its lines in the table at once, yet leaves the text, the
// cursor, the view, the block and the screen as F3 pressed as often would: near the
// top, where the window scrolls at the bottom, and with the view shifted right.
TEST_F(MenuCommands, InsertLinesLeavesWhatF3AsOftenWould)
{
    struct Case {
        const char *what;
        int line, offset, count, blockStart, blockStop;
    } cases[] = {
        {"near the top", 2, 0, 5, 4, 9},
        {"scrolling at the bottom", 17, 0, 9, 10, 30},
        {"the view shifted", 19, 3, 4, 0, 19},
        {"the block above", 12, 0, 100, 1, 2},
    };
    for (const Case &c : cases) {
        struct Outcome {
            Lines lines;
            int currentLine, topLine, cursorRow, cursorColumn, offset, blockStart, blockStop;
            std::vector<std::string> rows;
        } outcomes[2];
        for (int way = 0; way < 2; way++) {
            load(40);
            win->blockDefined = 2;
            win->blockStart = c.blockStart;
            win->blockStop = c.blockStop;
            win->horizontalOffset = c.offset;
            cursorOn(c.line);
            std::string count = std::to_string(c.count);
            run(way == 0 ? "<A-l><A-r>" + count + "<Enter>" : "<F3*" + count + ">");
            Outcome &o = outcomes[way];
            o.lines = sessionLines();
            o = {o.lines, win->currentLine, win->topLine, win->cursorRow, win->cursorColumn,
                 win->horizontalOffset, win->blockStart, win->blockStop, {}};
            for (int row = win->firstTextRow; row < win->bottomRow; row++)
                o.rows.push_back(virtRowText(row - 1));
        }
        const Outcome &menu = outcomes[0], &keys = outcomes[1];
        EXPECT_EQ(menu.lines, keys.lines) << c.what;
        EXPECT_EQ(menu.currentLine, keys.currentLine) << c.what;
        EXPECT_EQ(menu.topLine, keys.topLine) << c.what;
        EXPECT_EQ(menu.cursorRow, keys.cursorRow) << c.what;
        EXPECT_EQ(menu.cursorColumn, keys.cursorColumn) << c.what;
        EXPECT_EQ(menu.offset, keys.offset) << c.what;
        EXPECT_EQ(menu.blockStart, keys.blockStart) << c.what;
        EXPECT_EQ(menu.blockStop, keys.blockStop) << c.what;
        EXPECT_EQ(menu.rows, keys.rows) << c.what;
    }
}

// The lines Insert Lines opens at once are one change: Undo takes them all back.
TEST_F(MenuCommands, InsertLinesIsUndoneAsOneStep)
{
    load(30);
    cursorOn(4);
    run("<A-l><A-r>7<Enter>");
    ASSERT_EQ(win->file->lineCount, 37);
    run("<C-z>");
    Lines before;
    for (int i = 0; i < 30; i++)
        before.push_back("L" + std::to_string(i));
    EXPECT_EQ(sessionLines(), before);
    run("<C-y>");
    EXPECT_EQ(win->file->lineCount, 37);
    EXPECT_EQ(lineAt(5), "");
    EXPECT_EQ(lineAt(12), "L5");
}

TEST_F(MenuCommands, InsertLinesOnALineBelowTheFileAsksNothing)
{
    load(2);
    cursorOn(5);
    run("<A-l><A-r><Esc>");
    EXPECT_EQ(lastMessageShown, errIllegalLine);
    EXPECT_EQ(win->file->lineCount, 2);
}

TEST_F(MenuCommands, DeleteLinesStopsAtTheEndOfTheFile)
{
    load(4);
    cursorOn(1);
    run("<A-l><A-n>9<Enter>");
    EXPECT_EQ(sessionLines(), named({0}));
    EXPECT_EQ(lastMessageShown, -1) << "no illegal line reported for the lines that were not there";
}

TEST_F(MenuCommands, CutWithTheWindowInsideTheBlockStartsItAfterTheBlockAndPasteBringsItBack)
{
    load(60);
    win->blockDefined = 2;
    win->blockStart = 10;
    win->blockStop = 40;
    win->topLine = 20;
    cursorOn(25);
    run("<A-e><A-c>");
    EXPECT_EQ(win->topLine, 10);
    EXPECT_EQ(win->file->lineCount, 29);
    EXPECT_EQ(win->blockDefined, 0);
    EXPECT_EQ(win->blockStart, -1);

    cursorOn(12); // old line 43
    run("<A-e><A-p>");
    Lines expected;
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 41, 42, 43})
        expected.push_back("L" + std::to_string(n));
    for (int n = 10; n < 60; n++)
        if (n > 43 || n <= 40)
            expected.push_back("L" + std::to_string(n));
    EXPECT_EQ(sessionLines(), expected);
}

TEST_F(MenuCommands, CopyAndCutWithoutABlockLeaveTextAndPasteFileAsTheyWere)
{
    std::ofstream(::pasteFile.name, std::ios::binary) << "kept";
    for (const char *keys : {"<A-e><A-c><Esc>", "<A-e><A-o><Esc>"}) {
        load(3);
        run(keys);
        EXPECT_EQ(lastMessageShown, errBlockNotDefined) << keys;
        EXPECT_EQ(sessionLines(), named({0, 1, 2})) << keys;
        EXPECT_EQ(pasteFile(), "kept") << keys;
    }
}

TEST_F(MenuCommands, PasteWithoutAPasteFileChangesNothing)
{
    load(3);
    run("<A-e><A-p><Esc>");
    EXPECT_EQ(lastMessageShown, errFileNotFound);
    EXPECT_EQ(sessionLines(), named({0, 1, 2}));
}

// Another user may put a file or a link where the paste file goes: Paste never
// inserts a file this run did not write, and Copy never writes through a link.
TEST_F(MenuCommands, APasteFileOfAnotherIsNeverInsertedNorWrittenThrough)
{
    const std::string planted = ::pasteFile.name;
    std::ofstream(planted, std::ios::binary) << "planted\r\n\x1a";
    load(3);
    run("<A-e><A-p><Esc>");
    EXPECT_EQ(lastMessageShown, errFileNotFound);
    EXPECT_EQ(sessionLines(), named({0, 1, 2}));

    std::ofstream(directory + "/victim", std::ios::binary) << "secret";
    std::remove(planted.c_str());
    ASSERT_EQ(symlink((directory + "/victim").c_str(), planted.c_str()), 0);
    win->blockDefined = 2;
    win->blockStart = win->blockStop = 1;
    run("<A-e><A-o><Down*2><A-e><A-p>"); // Copy, then Paste below the last line
    EXPECT_EQ(sessionLines(), named({0, 1, 2, 1}));
    EXPECT_EQ(readFileBytes(directory + "/victim"), "secret");
    EXPECT_NE(::pasteFile.name, planted) << "the paste file is made beside the link";
    struct stat made {};
    ASSERT_EQ(lstat(::pasteFile.name.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0600u);
    EXPECT_TRUE(S_ISREG(made.st_mode));
}

} // namespace
