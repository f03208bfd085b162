// The line store on its own, with no console linked: what its operations come to
// (done, or refused with the reason and nothing changed), the modified mark, the
// current line's cache and the lines' originals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "tests/support/tablelines.h"

namespace {

// A fresh table of `size` entries holding lines read from a file (not modified).
struct LineTable : ::testing::Test {
    void use(int size, const Lines &lines)
    {
        ASSERT_TRUE(useLineTable(size));
        for (size_t i = 0; i < lines.size(); i++)
            ASSERT_TRUE(storeReadLine(static_cast<int>(i), lines[i].data(), static_cast<int>(lines[i].size())));
        win->file->lineCount = static_cast<int>(lines.size());
        win->currentLine = 0;
        refreshCurrentLine();
    }

    void TearDown() override
    {
        releaseLineTable();
    }
};

TEST_F(LineTable, ALineTheTableCannotTakeIsRefusedWithItsReasonAndNothingChanges)
{
    struct Case {
        const char *what;
        int size;
        Lines lines;
        int after;
    } cases[] = {
        {"a full table", 3, {"a", "b", "c"}, 0},
        {"a new line past the table", 4, {"a"}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        use(c.size, c.lines);
        EXPECT_EQ(insertLineAfter(c.after), LineResult::tableFull);
        EXPECT_EQ(sessionLines(), c.lines);
        EXPECT_FALSE(win->file->modified) << "a refusal is no change";
    }
    use(4, {"a", "b", "c"});
    EXPECT_EQ(insertLineAfter(0), LineResult::done);
    EXPECT_EQ(sessionLines(), (Lines{"a", "", "b", "c"}));
    EXPECT_TRUE(win->file->modified);
}

TEST_F(LineTable, ReadLinesAreTheFileAndEveryOtherStoreIsAChange)
{
    use(10, {"read", ""});
    EXPECT_FALSE(win->file->modified);
    EXPECT_EQ(win->file->lineTable[1].text, nullptr) << "an empty line holds no storage";

    struct Change {
        const char *what;
        void (*run)();
    } changes[] = {
        {"room for a longer text", [] { ensureLineRoom(0, 40); }},
        {"a line given storage", [] { allocateLine(5, 1); }},
        {"a line deleted", [] { deleteLineAt(1); }},
        {"the current line released", [] { releaseCurrentLine(); }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        use(10, {"read", ""});
        c.run();
        EXPECT_TRUE(win->file->modified);
    }
}

TEST_F(LineTable, TheCurrentLineCacheFollowsItsLine)
{
    use(10, {"one", "three"});
    ASSERT_EQ(ensureLineRoom(0, 100), LineResult::done);
    EXPECT_EQ(win->currentText, win->file->lineTable[0].text) << "the grown block is the cache's";
    EXPECT_EQ(win->file->lineTable[0].capacity, 112);
    EXPECT_STREQ(win->currentText, "one");

    deleteLineAt(0);
    refreshCurrentLine();
    EXPECT_STREQ(win->currentText, "three");
    EXPECT_EQ(win->currentLength, 5);

    win->currentLine = 5; // past the file: no text
    refreshCurrentLine();
    EXPECT_EQ(win->currentText, nullptr);
    EXPECT_EQ(win->currentLength, 0);
}

TEST_F(LineTable, AnOriginalIsKeptOnlyWhereTheRecordHoldsIt)
{
    use(10, {"a", "b", "c"});
    win->file->original.bytes = "a\nb\n" + std::string(longestOriginal + 1, 'c');
    setLineOriginal(0, 0, 2);
    setLineOriginal(1, 2, 2);
    setLineOriginal(2, 4, longestOriginal + 1); // too long to keep
    const char *bytes = nullptr;
    size_t length = 0;
    ASSERT_TRUE(lineOriginal(1, bytes, length));
    EXPECT_EQ(std::string(bytes, length), "b\n");
    EXPECT_FALSE(lineOriginal(2, bytes, length));

    copyLineOriginal(0, 2);
    ASSERT_TRUE(lineOriginal(2, bytes, length));
    EXPECT_EQ(std::string(bytes, length), "a\n");

    win->file->original.bytes.resize(3); // an original past the bytes kept is none
    EXPECT_FALSE(lineOriginal(1, bytes, length));
    forgetOriginals();
    EXPECT_FALSE(lineOriginal(0, bytes, length));
}

// Lines carved from one shared block behave as lines of their own: each has the
// capacity and the zeroed bytes after its text that a block of its own would, one
// the block has no room for gets a block of its own, and growing or releasing any
// of them, in any order, leaves the others as they were.
TEST_F(LineTable, LinesCarvedFromOneBlockBehaveAsLinesOfTheirOwn)
{
    const Lines texts{"a", std::string(15, 'b'), std::string(16, 'c'), "", std::string(40, 'd')};
    // The block is reused once, so that its second lines sit on the bytes of the first.
    for (const char fill : {'x', 'y'}) {
        SCOPED_TRACE(std::string("round ") + fill);
        ASSERT_TRUE(useLineTable(10));
        beginLineBlock(16 + 16 + 32); // no room for the last line
        for (int i = 0; i < 5; i++) {
            std::string text = fill == 'x' ? std::string(texts[static_cast<size_t>(i)].size(), 'x') : texts[static_cast<size_t>(i)];
            ASSERT_TRUE(storeCarvedLine(i, text.data(), static_cast<int>(text.size())));
        }
        endLineBlock();
        win->file->lineCount = 5;
        if (fill == 'x') {
            releaseAllLines();
            continue;
        }
        EXPECT_EQ(sessionLines(), texts);
        EXPECT_FALSE(win->file->modified);
        for (int i = 0; i < 5; i++) {
            const LineEntry &entry = lineEntry(i);
            int length = static_cast<int>(texts[static_cast<size_t>(i)].size());
            EXPECT_EQ(entry.capacity, length == 0 ? 0 : 16 * ((length + 16) / 16)) << "line " << i;
            for (int k = length; k < entry.capacity; k++)
                ASSERT_EQ(entry.text[k], '\0') << "line " << i << " byte " << k;
        }
        ASSERT_EQ(ensureLineRoom(1, 30), LineResult::done);
        EXPECT_EQ(lineAt(1), texts[1]);
        EXPECT_GT(lineEntry(1).capacity, 31);
        strcat(lineText(1), "+");
        EXPECT_TRUE(freeLineText(0));
        clearLineEntry(0);
        EXPECT_EQ(sessionLines(), (Lines{"", texts[1] + "+", texts[2], "", texts[4]}));
        deleteLineAt(2);
        EXPECT_EQ(sessionLines(), (Lines{"", texts[1] + "+", "", texts[4]}));
        releaseLineTable();
    }
}

// Lines stored where the file was read into take no storage of their own: each is
// its text and terminator (its line end, LF or the CR of CR LF, made the terminator),
// a text outside the bytes given gets a block of its own, and growing, releasing or
// deleting any of them leaves the others as they were; the bytes go with the last
// line in them. Bytes no line was stored in stay the caller's.
TEST_F(LineTable, LinesStoredWhereTheyWereReadBehaveAsLinesOfTheirOwn)
{
    const std::string read = "ab\ncd\r\n\nef\n";
    ASSERT_TRUE(useLineTable(10));
    char *bytes = static_cast<char *>(malloc(read.size()));
    memcpy(bytes, read.data(), read.size());
    beginLineBlockIn(bytes, read.size());
    const std::string outside = "gh";
    ASSERT_TRUE(storeCarvedLine(0, bytes, 2));
    ASSERT_TRUE(storeCarvedLine(1, bytes + 3, 2));
    ASSERT_TRUE(storeCarvedLine(2, bytes + 7, 0));
    ASSERT_TRUE(storeCarvedLine(3, outside.data(), 2));
    ASSERT_TRUE(storeCarvedLine(4, bytes + 8, 2));
    EXPECT_TRUE(endLineBlock());
    win->file->lineCount = 5;
    EXPECT_EQ(sessionLines(), (Lines{"ab", "cd", "", "gh", "ef"}));
    EXPECT_EQ(lineText(1), bytes + 3);
    EXPECT_EQ(lineEntry(1).capacity, 3);
    EXPECT_EQ(lineEntry(3).capacity, 16);
    EXPECT_FALSE(win->file->modified);

    ASSERT_EQ(ensureLineRoom(1, 2), LineResult::done);
    EXPECT_NE(lineText(1), bytes + 3);
    strcat(lineText(1), "+");
    EXPECT_TRUE(freeLineText(0));
    clearLineEntry(0);
    deleteLineAt(3);
    EXPECT_EQ(sessionLines(), (Lines{"", "cd+", "", "ef"}));
    releaseLineTable();

    ASSERT_TRUE(useLineTable(10));
    char *unused = static_cast<char *>(malloc(16));
    beginLineBlockIn(unused, 16);
    ASSERT_TRUE(storeCarvedLine(0, outside.data(), 2));
    EXPECT_FALSE(endLineBlock());
    free(unused); // still ours
    win->file->lineCount = 1;
    EXPECT_EQ(sessionLines(), Lines{"gh"});
    releaseLineTable();
}

} // namespace
