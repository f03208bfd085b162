// The modified mark of a window (what the recovery on an end from outside goes by):
// set by every command that may change the text, left alone by those that only move
// the cursor or the view, cleared by a whole-file save and by reading a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editor/driver/editcont.h"
#include "editor/core/pntrfunc.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

struct ModifiedMark : ::testing::Test {
    std::string directory;
    void SetUp() override { directory = makeTestDirectory("velmar-modified"); }
    void TearDown() override
    {
        resetSessionTable();
        removeTestDirectory(directory);
    }
    bool afterKeys(const std::string &keys)
    {
        loadSession({"alpha beta", "gamma", "delta"});
        win->settings.soundMode = 0;
        win->file->fileName = directory + "/notes.txt";
        std::remove(win->file->fileName.c_str()); // a save of an earlier case would ask first
        pushKeys(keys);
        runPushedKeys();
        return win->file->modified;
    }
};

TEST_F(ModifiedMark, FollowsTheCommandsThatChangeTheText)
{
    const struct {
        const char *keys;
        bool modified;
    } cases[] = {
        {"<Down><Up><PgDn><PgUp><Home><End><Right><Left><C-Right><C-Left><Esc><Ins>", false},
        {"<C-Home><C-PgUp><C-PgDn>", false},
        {"<F8><Down><F8><A-F3><Esc><C-F8>", false},  // marks and the block's box
        {"<F4>nowhere<Enter><Esc><A-F4>2<Enter>", false}, // Find and Goto move only
        {"<C-F1><Esc><C-F2><Esc>", false},           // saves given up
        {"<A-w><A-s><A-w><A-j><A-w><A-c>", false},   // Split, Jump and Close
        {"x", true},
        {"<Del>", true},
        {"<Down><BS>", true},
        {"<Enter>", true},
        {"<F3>", true},            // a line inserted
        {"<C-F6>", true},          // Join
        {"<A-F6>", true},          // letters swapped in place
        {"<Down*5>x", true},       // typed past the end: the file grows
        {"x<C-F1><Enter>", false}, // a whole-file save
        {"x<C-F1><Enter>y", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(afterKeys(c.keys), c.modified) << c.keys;
}

TEST_F(ModifiedMark, ReadingTheFileClearsIt)
{
    loadSession({"old"});
    win->file->modified = true;
    win->file->fileName = directory + "/notes.txt";
    FILE *file = fopen(win->file->fileName.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("one\ntwo\n", file);
    fclose(file);
    ASSERT_TRUE(openFile());
    EXPECT_FALSE(win->file->modified);
}

} // namespace
