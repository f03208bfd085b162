// The error box, the prompt panel and the field editor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/driver/editcont.h"
#include "editor/core/msgfunc.h"
#include "editor/core/video.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

// Feeds queued keys and clicks to the error box and the prompts, then checks the text or number
// handed back, the fieldState flags that tell how the field ended, and the screen. These calls
// wait for input, so a script is queued before the call and has to contain something that ends it.
// An empty queue afterwards shows that the input was read up to that point. The set-up starts each
// test from reset editor state and a cleared screen.
struct Prompts : ::testing::Test {
    void SetUp() override
    {
        resetEditorState();
        setUpPendingScreen();
        clearScreen();
    }
};

// Errors and prompts share one table, with the prompts counted from firstPromptMessage. Codes and
// texts match by position alone, so a text added without its code would shift the ones after it.
TEST_F(Prompts, MessageTableTexts)
{
    EXPECT_STREQ(messageTable[errFileNotFound], "File Not Found");
    EXPECT_STREQ(messageTable[errInternalError], "INTERNAL ERROR: Contact Quorvane Software");
    EXPECT_STREQ(messageTable[errFileListNotSelected], "File List Not Selected");
    EXPECT_STREQ(messageTable[firstPromptMessage + promptSearch], "Enter String to Search for:");
    EXPECT_STREQ(messageTable[firstPromptMessage + promptNewFileName], "Enter New File Name:");
}

TEST_F(Prompts, AMessageAboutANameCutsTheNameFromTheLeft)
{
    EXPECT_EQ(messageAbout(errIsDirectory, "src", 54), "src is a Directory");
    // The name has 65 characters and the ending " is Not a Regular File" 22, so a limit of 54
    // leaves 32 for the name: three dots and its last 29 characters. The file's own name at the
    // end survives, and the message after it is never cut.
    std::string name = std::string(60, 'd') + "/pipe";
    std::string text = messageAbout(errNotRegularFile, name, 54);
    EXPECT_EQ(text.size(), 54u) << text;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(text.rfind("...ddd", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 27), "/pipe is Not a Regular File") << text;
}

TEST_F(Prompts, ErrorBoxWaitsForEscOrAClickAndPutsTheScreenBack)
{
    // Puts text where the box will cover it, to see it come back. writeText counts from 1 and
    // virtRowText from 0, so row 13, column 33 is read as row 12, offset 32.
    writeText("underneath", 0x07, 13, 33);
    pushKeys("<Enter><Esc>"); // Enter does nothing
    showMessage(errFileNotFound);
    EXPECT_EQ(virtRowText(12).substr(32, 10), "underneath");
    // Had Enter closed the box, the Esc would still be queued here.
    EXPECT_TRUE(virtualConsole.keys.empty()) << "Enter did not close the box";
    EXPECT_EQ(virtualConsole.tones.back().hertz, 80);
    EXPECT_EQ(virtualConsole.tones.back().milliseconds, 500);

    virtPushMouse(mouseRightDown, 5, 5);
    showMessage(errFileNotFound);
    EXPECT_TRUE(virtualConsole.mouseEvents.empty()) << "a click closes the box";
}

// Answers a text prompt with the keys (after those already pushed) and returns what
// the field gave.
std::string answer(const char *initial, const std::string &keys, int maximum, int &result)
{
    // A mouse test queues its click first and passes an empty string, so that the click alone has
    // to end the field.
    pushKeys(keys);
    char dest[100];
    result = lineInput(dest, initial, 0x30, 18, 3, maximum);
    return dest;
}

// The cursor may go past the text: after five times Right it is two columns beyond "abc", and
// typing X fills the gap with two blanks. Typing overwrites at first, so Z replaces the a; after
// Ins the Y goes in before the b.
TEST_F(Prompts, FieldEditorPadsTypesRefusesAndCuts)
{
    int result;
    // Five times Right from the start of "abc", then a character.
    EXPECT_EQ(answer("abc", "<Right*5>X<Enter>", 20, result), "abc  X");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(fieldState.accepted);

    // Overwrite at the start; Ins switches to inserting.
    EXPECT_EQ(answer("abc", "Z<Ins>Y<Enter>", 20, result), "ZYbc");

    // Eight characters fill a field of eight; the ninth is refused with a beep.
    size_t tones = virtualConsole.tones.size();
    EXPECT_EQ(answer("12345678", "<End>9<Enter>", 8, result), "12345678");
    // Compared with the count taken just before, since tones of earlier refusals stay in the list.
    EXPECT_GT(virtualConsole.tones.size(), tones);

    // Ctrl+End on the third character leaves the first two.
    EXPECT_EQ(answer("abcdef", "<Right*2><C-End><Enter>", 20, result), "ab");

    // Backspace, Del, and the word moves.
    EXPECT_EQ(answer("one two", "<End><BS*2><Enter>", 20, result), "one t");
    // Ctrl+Right to "two", Del.
    EXPECT_EQ(answer("one two", "<C-Right><Del><Enter>", 20, result), "one wo");
}

// The result alone does not tell Enter from Tab or Down, as all of them give 1; only Enter, or the
// right button, also sets accepted. Up gives -1 and Esc 0, and Esc leaves the text as it was.
TEST_F(Prompts, FieldEditorEndings)
{
    int result;
    EXPECT_EQ(answer("abc", "<Esc>", 20, result), "abc");
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fieldState.escaped);
    answer("abc", "<Tab>", 20, result);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(fieldState.accepted);
    answer("abc", "<Up>", 20, result);
    EXPECT_EQ(result, -1);
    answer("abc", "<Down>", 20, result);
    EXPECT_EQ(result, 1);
    virtPushMouse(mouseRightDown, 0, 0);
    answer("abc", "", 20, result);
    EXPECT_TRUE(fieldState.accepted) << "the right button is Enter";
    virtPushMouse(mouseLeftDown, 0, 0);
    answer("abc", "", 20, result);
    EXPECT_TRUE(fieldState.escaped) << "the left button is Esc";
}

// A refused number does not end the call, so the script needs a second answer. False covers two
// cases that the caller separates through fieldState: an empty field and Esc.
TEST_F(Prompts, AskNumberRemovesCommasAndKeepsAskingOutOfBounds)
{
    int number = 0;
    pushKeys("300<Enter>200<Enter>");
    EXPECT_TRUE(askNumber(promptRightMargin, 1, 255, number));
    EXPECT_EQ(number, 200) << "300 is out of bounds, so the prompt asked again";
    pushKeys("1,000<Enter>");
    EXPECT_TRUE(askNumber(promptLinesToInsert, 1, 5000, number));
    EXPECT_EQ(number, 1000);

    pushKeys("<Enter>");
    EXPECT_FALSE(askNumber(promptLinesToInsert, 1, 5000, number));
    EXPECT_TRUE(fieldState.empty);
    pushKeys("<Esc>");
    EXPECT_FALSE(askNumber(promptLinesToInsert, 1, 5000, number));
    EXPECT_TRUE(fieldState.escaped);
}

TEST_F(Prompts, PromptPanelLeavesTheScreenAsItWas)
{
    for (int r = 15; r <= 20; r++)
        writeText("background text", 0x07, r, 1);
    // The buffer is both the text offered and the place for the answer, so Enter alone must give
    // "draft" back.
    char buffer[64] = "draft";
    pushKeys("<Enter>");
    EXPECT_TRUE(askText(promptSearch, buffer, 59));
    EXPECT_STREQ(buffer, "draft");
    for (int r = 14; r <= 19; r++)
        EXPECT_EQ(virtRowTrimmed(r), "background text") << "row " << r + 1;
}

} // namespace
