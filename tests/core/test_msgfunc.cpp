// The error box, the prompt panel and the field editor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/core/editcont.h"
#include "editor/core/msgfunc.h"
#include "editor/core/video.h"
#include "platform/virtual.h"

namespace {

struct Prompts : ::testing::Test {
    void SetUp() override
    {
        virtReset();
        setUpPendingScreen();
        setupScreen();
        clearScreen();
    }
};

TEST_F(Prompts, MessageTableTexts)
{
    EXPECT_STREQ(messageTable[errFileNotFound], "File Not Found");
    EXPECT_STREQ(messageTable[errInternalError], "INTERNAL ERROR: Contact Quorvane Software");
    EXPECT_STREQ(messageTable[errFileListNotSelected], "File List Not Selected");
    EXPECT_STREQ(messageTable[firstPromptMessage + promptSearch], "Enter String to Search for:");
    EXPECT_STREQ(messageTable[firstPromptMessage + promptNewFileName], "Enter New File Name:");
}

TEST_F(Prompts, ErrorBoxWaitsForEscOrAClickAndPutsTheScreenBack)
{
    writeText("underneath", 0x07, 13, 33);
    virtPushKey(28, 13); // Enter does nothing
    virtPushKey(1, 27);
    showMessage(errFileNotFound);
    EXPECT_EQ(virtRowText(12).substr(32, 10), "underneath");
    EXPECT_TRUE(virtualConsole.keys.empty()) << "Enter did not close the box";
    EXPECT_EQ(virtualConsole.tones.back().hertz, 80);
    EXPECT_EQ(virtualConsole.tones.back().milliseconds, 500);

    virtPushMouse(mouseRightDown, 5, 5);
    showMessage(errFileNotFound);
    EXPECT_TRUE(virtualConsole.mouseEvents.empty()) << "a click closes the box";
}

// Answers a text prompt with the keys and returns what the field gave.
std::string answer(const char *initial, const std::string &keys, int maximum, int &result)
{
    virtPushText(keys);
    char dest[100];
    result = lineInput(dest, initial, 0x30, 18, 3, maximum);
    return dest;
}

TEST_F(Prompts, FieldEditorPadsTypesRefusesAndCuts)
{
    int result;
    // Five times Right from the start of "abc", then a character.
    for (int i = 0; i < 5; i++)
        virtPushKey(77, 0);
    EXPECT_EQ(answer("abc", "X\r", 20, result), "abc  X");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(inputAccepted);

    // Overwrite at the start; Ins switches to inserting.
    virtPushText("Z");
    virtPushKey(82, 0);
    EXPECT_EQ(answer("abc", "Y\r", 20, result), "ZYbc");

    // Eight characters fill a field of eight; the ninth is refused with a beep.
    virtPushKey(79, 0); // End
    size_t tones = virtualConsole.tones.size();
    EXPECT_EQ(answer("12345678", "9\r", 8, result), "12345678");
    EXPECT_GT(virtualConsole.tones.size(), tones);

    // Ctrl+End on the third character leaves the first two.
    virtPushKey(77, 0);
    virtPushKey(77, 0);
    virtPushKey(117, 0);
    EXPECT_EQ(answer("abcdef", "\r", 20, result), "ab");

    // Backspace, Del, and the word moves.
    virtPushKey(79, 0);
    EXPECT_EQ(answer("one two", "\b\b\r", 20, result), "one t");
    virtPushKey(116, 0); // Ctrl+Right to "two"
    virtPushKey(83, 0);  // Del
    EXPECT_EQ(answer("one two", "\r", 20, result), "one wo");
}

TEST_F(Prompts, FieldEditorEndings)
{
    int result;
    EXPECT_EQ(answer("abc", "\x1b", 20, result), "abc");
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(inputEscaped);
    answer("abc", "\t", 20, result);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(inputAccepted);
    virtPushKey(72, 0);
    answer("abc", "", 20, result);
    EXPECT_EQ(result, -1);
    virtPushKey(80, 0);
    answer("abc", "", 20, result);
    EXPECT_EQ(result, 1);
    virtPushMouse(mouseRightDown, 0, 0);
    answer("abc", "", 20, result);
    EXPECT_TRUE(inputAccepted) << "the right button is Enter";
    virtPushMouse(mouseLeftDown, 0, 0);
    answer("abc", "", 20, result);
    EXPECT_TRUE(inputEscaped) << "the left button is Esc";
}

TEST_F(Prompts, AskNumberRemovesCommasAndKeepsAskingOutOfBounds)
{
    int number = 0;
    virtPushText("300\r");
    virtPushText("200\r");
    EXPECT_TRUE(askNumber(promptRightMargin, 1, 255, number));
    EXPECT_EQ(number, 200) << "300 is out of bounds, so the prompt asked again";
    virtPushText("1,000\r");
    EXPECT_TRUE(askNumber(promptLinesToInsert, 1, 5000, number));
    EXPECT_EQ(number, 1000);

    virtPushText("\r");
    EXPECT_FALSE(askNumber(promptLinesToInsert, 1, 5000, number));
    EXPECT_TRUE(inputEmpty);
    virtPushText("\x1b");
    EXPECT_FALSE(askNumber(promptLinesToInsert, 1, 5000, number));
    EXPECT_TRUE(inputEscaped);
}

TEST_F(Prompts, PromptPanelLeavesTheScreenAsItWas)
{
    for (int r = 15; r <= 20; r++)
        writeText("background text", 0x07, r, 1);
    char buffer[64] = "draft";
    virtPushText("\r");
    EXPECT_TRUE(askText(promptSearch, buffer, 59));
    EXPECT_STREQ(buffer, "draft");
    for (int r = 14; r <= 19; r++)
        EXPECT_EQ(virtRowTrimmed(r), "background text") << "row " << r + 1;
}

} // namespace
