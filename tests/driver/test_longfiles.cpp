// Files at the line limit: a file of 99,999 lines opens, shows its five-digit line
// numbers on the status line, Goto and the end of the file reach its last line, a
// save gives the same bytes, two windows share it; one line more is "File too
// Long" (and reading stops there, not at the end of the file); VELMAR still lowers
// the limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editor/core/fileio.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/driver/editcont.h"
#include "editor/driver/velmar.h"
#include "editor/ui/window.h"
#include "platform/virtual.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"
#include "tests/support/sessionfixture.h"

namespace {

// Lines of 78 characters, numbered from 1, each ended by LF.
std::string numberedLines(int count)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(count) * 79);
    char line[96];
    for (int n = 1; n <= count; n++) {
        snprintf(line, sizeof line, "line %06d %066d\n", n, n);
        bytes += line;
    }
    return bytes;
}

struct LongFiles : ::testing::Test {
    std::string dir;
    DirectoryVisit visit;
    void SetUp() override
    {
        dir = makeTestDirectory("velmar-long");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(enterDirectory(visit, dir));
        resetEditorState();
        mouseState.enabled = false;
        win->settings.soundMode = 0;
    }
    void TearDown() override
    {
        if (windowsOpen)
            closeWindow();
        resetEditorState();
        mouseState.enabled = true;
        leaveDirectory(visit);
        removeTestDirectory(dir);
    }
    bool open(const std::string &name, const std::string &bytes)
    {
        writeFileBytes(name, bytes);
        win->file->fileName = name;
        return openFile();
    }
    void run(const std::string &keys)
    {
        pushKeys(keys);
        runPushedKeys();
    }
    static std::string status() { return virtRowText(24); }
};

TEST_F(LongFiles, A99999LineFileOpensAndShowsFiveDigitLineNumbers)
{
    std::string bytes = numberedLines(99999);
    ASSERT_TRUE(open("big.txt", bytes));
    EXPECT_EQ(win->file->lineCount, 99999);

    // Up to 9999 the fields are as ever; a five-digit number takes the blank before.
    run("<Down*4>");
    EXPECT_EQ(status().substr(0, 44), "Current Line:    5  Last Line:99999  Column:");
    run("<C-PgDn><Down*20>");
    EXPECT_EQ(win->currentLine, 99998);
    EXPECT_EQ(status().substr(0, 44), "Current Line:99999  Last Line:99999  Column:");
    EXPECT_EQ(virtRowText(win->bottomRow - 2).substr(0, 11), "line 099999") << "the end of the file";

    run("<C-Home><A-F4>99999<Enter>");
    EXPECT_EQ(win->topLine, 99998) << "Goto 99999: the last line on the first row";
    EXPECT_EQ(virtRowText(win->firstTextRow - 1).substr(0, 11), "line 099999");
    run("<A-F4>10000<Enter>");
    EXPECT_EQ(status().substr(0, 19), "Current Line:10000 ");
    run("<A-F4>9999<Enter>");
    EXPECT_EQ(status().substr(0, 19), "Current Line: 9999 ");

    // Saved unchanged: the same bytes.
    ASSERT_EQ(saveWindowFile("big.txt", textOnly), saveWritten);
    EXPECT_EQ(readFileBytes("big.txt"), bytes);
}

TEST_F(LongFiles, AFullTableRefusesANewLineUntilOneGoes)
{
    ASSERT_TRUE(open("big.txt", numberedLines(99999)));
    run("<C-PgDn><F3><Esc>");
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    EXPECT_EQ(win->file->lineCount, 99999);
    lastMessageShown = -1;
    run("<F6><F3>");
    EXPECT_EQ(lastMessageShown, -1);
    EXPECT_EQ(win->file->lineCount, 99999);
}

TEST_F(LongFiles, OneLineMoreIsTooLongAndReadingStopsAtTheLimit)
{
    pushKeys("<Esc>");
    EXPECT_FALSE(open("long.txt", numberedLines(100000)));
    EXPECT_EQ(lastMessageShown, errFileTooLong);
    EXPECT_EQ(win->file->lineCount, 0) << "no file in memory";

    // A file three times the limit is read only as far as the limit.
    writeFileBytes("huge.txt", numberedLines(300000));
    resetEditorState();
    FILE *file = fopen("huge.txt", "rb");
    ASSERT_NE(file, nullptr);
    LoadResult loaded = loadLines(file, 0, decodeUtf8, readInsertedFile);
    EXPECT_EQ(loaded.error, readTableFull);
    EXPECT_EQ(loaded.end, 99999);
    EXPECT_LT(ftell(file), 150000L * 79) << "reading stopped near the limit";
    fclose(file);
}

TEST_F(LongFiles, VelmarStillLowersTheLimit)
{
    bool announce = false;
    maxLines = maxLinesFromEnvironment("10", announce);
    EXPECT_TRUE(announce) << "a lowered limit is told at start-up";
    resetEditorState(maxLines);
    pushKeys("<Esc>");
    EXPECT_FALSE(open("eleven.txt", numberedLines(11)));
    EXPECT_EQ(lastMessageShown, errFileTooLong);
    lastMessageShown = -1;
    ASSERT_TRUE(open("ten.txt", numberedLines(10)));
    run("<F3><Esc><PgDn><Down*30>");
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    EXPECT_EQ(win->currentLine, 9) << "Down is limited by the table of 10";
    resetSessionTable();
}

// Split: window 2 deletes the last line, window 1 (on line 50,000) inserts one, on
// the one table both show; Ctrl+F3 closes window 1 and window 2 stays on its line.
TEST_F(LongFiles, TwoWindowsOnA99999LineFile)
{
    ASSERT_TRUE(open("big.txt", numberedLines(99999)));
    run("<A-F4>50000<Enter>");
    run("<A-w><A-s><C-PgDn><Down*20><F6><Up><A-w><A-j><F3>X<C-F3>");
    EXPECT_FALSE(windowsOpen);
    EXPECT_EQ(win->file->lineCount, 99999);
    EXPECT_EQ(lineAt(49999).substr(0, 11), "line 050000");
    EXPECT_EQ(lineAt(50000), "X") << "inserted in window 1";
    EXPECT_EQ(lineAt(99998).substr(0, 11), "line 099998") << "the last line deleted in window 2";
    EXPECT_EQ(win->currentLine, 99998) << "window 2 kept its line, one further down";
    EXPECT_EQ(status().substr(0, 36), "Current Line:99999  Last Line:99999 ");
}

} // namespace
