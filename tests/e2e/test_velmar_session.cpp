// A whole editing session in a real terminal: cursor moves, Delete Word, Delete
// Line, Undelete, Join, a block marked and moved, Find & Replace with its count
// box, Save & Exit, and the bytes of the saved file.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

struct EditingSession : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    void SetUp() override
    {
        directory = makeScratchDirectory();
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeScratchDirectory(directory);
    }
    // Sends the keys and waits until the screen shows the text.
    void step(const std::string &keys, const std::string &shown, const char *what)
    {
        tmuxSendKeys(session, keys);
        ASSERT_TRUE(tmuxWaitFor(session, shown)) << what << "\n" << tmuxCapture(session);
    }
    // The text rows of the window, trailing blanks and the scroll bar removed.
    std::string textRow(int row)
    {
        std::string line = tmuxRow(session, row);
        line = line.substr(0, std::min<size_t>(line.size(), 79));
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
};

TEST_F(EditingSession, EditsMovesReplacesAndSaves)
{
    writeFileBytes(directory + "/notes.txt",
                   "first line here\r\nsecond word gone\r\nthird\r\nfourth\r\nfifth\r\nsixth\r\n\x1a");
    ASSERT_TRUE(tmuxStart(session, velmar + " notes.txt -ED", {"XDG_CONFIG_HOME=" + directory + "/.config"},
                          directory));
    ASSERT_TRUE(tmuxWaitFor(session, "first line here", 8000)) << tmuxCapture(session);

    // Down, word right onto "word", Delete Word takes it and its blank.
    tmuxSendKeys(session, "Down");
    tmuxSendKeys(session, "C-Right");
    step("F2", "second gone", "Delete Word");
    // Down onto "third", Delete Line; Undelete gives it back after "fourth".
    tmuxSendKeys(session, "Down");
    step("F6", "Last Line:    5", "Delete Line");
    EXPECT_EQ(textRow(5), "fourth");
    step("M-F2", "Last Line:    6", "Undelete");
    EXPECT_EQ(textRow(6), "third");
    // End of "fourth", Join pulls "third" onto it.
    tmuxSendKeys(session, "End");
    step("C-F6", "fourththird", "Join");
    // A one-line block on "second gone", moved after "fifth".
    tmuxSendKeys(session, "Up");
    step("F8", "Blk", "Block Start");
    tmuxSendKeys(session, "Down");
    tmuxSendKeys(session, "Down");
    tmuxSendKeys(session, "C-F9");
    // Home follows the move, so the first line's number shows once the move is done.
    step("Home", "Current Line:    1 ", "Block Move, then Home");
    EXPECT_EQ(textRow(4), "fourththird");
    EXPECT_EQ(textRow(5), "fifth");
    EXPECT_EQ(textRow(6), "second gone");
    EXPECT_EQ(textRow(7), "sixth");

    // From the first line: "th" becomes "TH" four times; the count box shows.
    step("F1", "Select Item from List:", "the search history");
    step("Enter", "Enter String to Search for:", "the search prompt");
    tmuxSendKeys(session, "th", true);
    step("Enter", "Select Item from List:", "the replacement history");
    step("Enter", "Enter String to Replace with:", "the replacement prompt");
    tmuxSendKeys(session, "TH", true);
    tmuxSendKeys(session, "Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "Replaced", 3000)) << tmuxCapture(session);
    std::string box = tmuxCapture(session);
    EXPECT_NE(box.find("Times."), std::string::npos) << box;
    EXPECT_NE(box.find(" 4 "), std::string::npos) << box;
    ASSERT_TRUE(tmuxWaitFor(session, "fourTHTHird")) << tmuxCapture(session);

    // Save & Exit, then leave the file manager.
    step("C-F2", "Enter Name to Save File Under:", "Save & Exit");
    step("Enter", "Velmar -- Version 2.00", "back in the file manager");
    EXPECT_EQ(readFileBytes(directory + "/notes.txt"),
              "first line here\r\nfourTHTHird\r\nfifTH\r\nsecond gone\r\nsixTH\r\n\x1a");
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

} // namespace
