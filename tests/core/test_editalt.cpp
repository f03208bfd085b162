// Alternate keys: defining a key's text at the prompts, and inserting it where the
// line would pass 255 characters or the text passes the visible columns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

struct AlternateKeys : ::testing::Test {
    void SetUp() override { clearAlternateKeys(); }
    void TearDown() override { clearAlternateKeys(); }
    std::string text(char letter) { return alternateKeys[alternateKeyIndex(letter)]; }
    void define(char letter, const std::string &value) { strcpy(alternateKeys[alternateKeyIndex(letter)], value.c_str()); }
    // A session of these lines (it starts with no key defined), the cursor at a
    // column and offset.
    void load(const Lines &lines, int column = 1, int offset = 0)
    {
        loadSession(lines);
        win->cursorColumn = column;
        win->horizontalOffset = offset;
    }
    void run(const std::string &keys)
    {
        pushKeys(keys);
        runPushedKeys();
    }
    size_t beeps() { return virtualConsole.tones.size(); }
};

TEST_F(AlternateKeys, DefiningAtThePrompts)
{
    std::string eighty(80, 'e');
    load({""});
    define('K', eighty);
    define('J', "old");
    define('H', "gone");
    run("<S-F10>k<Enter><Enter>"        // a long text accepted unchanged stays whole
        "<S-F10>j<Enter><End><BS>e<Enter>" // an edited text replaces the old one
        "<S-F10>h<Enter><C-End><Enter>"    // an empty text undefines the key
        "<S-F10>=<Enter>new<Esc>");        // Esc keeps the key as it was
    EXPECT_EQ(text('K'), eighty);
    EXPECT_EQ(text('J'), "ole");
    EXPECT_EQ(text('H'), "");
    EXPECT_EQ(text('='), "");

    for (const char *name : {"[", "<Enter>", " k"}) {
        lastMessageShown = -1;
        load({""});
        run(std::string("<S-F10>") + name + (name[0] == '<' ? "" : "<Enter>") + "<Esc>");
        EXPECT_EQ(lastMessageShown, errIllegalAlternateKey) << name;
    }
}

TEST_F(AlternateKeys, NoLinePassesTheLimit)
{
    std::string line250(250, 'a');
    struct {
        bool insert;
        int column, offset; // position column + offset - 1
        std::string after;
    } cases[] = {
        {true, 1, 0, line250},                                      // 260 characters
        {false, 79, 172, line250},                                  // at 250: 260 characters
        {false, 79, 167, line250.substr(0, 245) + "0123456789"},    // at 245: exactly 255
    };
    for (auto c : cases) {
        load({line250}, c.column, c.offset);
        size_t before = beeps();
        define('K', "0123456789");
        run(std::string(c.insert ? "<Ins>" : "") + "<A-x>k");
        EXPECT_EQ(lineAt(0), c.after) << "at " << c.column + c.offset - 1;
        EXPECT_EQ(beeps() > before, lineAt(0) == line250) << "a refusal beeps";
    }
}

TEST_F(AlternateKeys, TheViewFollowsALongText)
{
    load({""}, 75);
    define('K', "01234");
    run("<A-x>k");
    EXPECT_EQ(lineAt(0), std::string(74, ' ') + "01234");
    EXPECT_EQ(win->horizontalOffset, 1);
    EXPECT_EQ(win->cursorColumn, rightColumn) << "the cursor just after the text";
    EXPECT_EQ(virtRowText(win->firstTextRow - 1).substr(73, 6), "01234 ");
}

} // namespace
