// The editor on a file in a real terminal: the editing screen, typing in both
// modes, Save & Exit with its backup, the files it refuses, a whole editing session
// of everyday commands, changes undone, and the menus opened with Alt letters and F10.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

struct Editing : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-e2e-files");
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(directory);
    }

    // Starts the editor quietly (edit-only) on a file made in the test's directory.
    void edit(const std::string &name, const std::string &bytes, const std::string &shown)
    {
        writeFileBytes(directory + "/" + name, bytes);
        ASSERT_TRUE(tmuxStart(session, velmar + " " + name + " -ED",
                              {"XDG_CONFIG_HOME=" + directory + "/.config"}, directory));
        ASSERT_TRUE(tmuxWaitFor(session, shown, 8000)) << tmuxCapture(session);
    }
    // Sends the keys and waits until the screen shows the text.
    void step(const std::string &keys, const std::string &shown, const char *what)
    {
        tmuxSendKeys(session, keys);
        ASSERT_TRUE(tmuxWaitFor(session, shown)) << what << "\n" << tmuxCapture(session);
    }
    // F1 from the cursor's line: new search and replacement strings (past the empty
    // first lines of their histories), the replacing started.
    void replaceAll(const std::string &search, const std::string &replacement)
    {
        step("F1", "Select Item from List:", "the search history");
        step("Enter", "Enter String to Search for:", "the search prompt");
        tmuxSendKeys(session, search, true);
        step("Enter", "Select Item from List:", "the replacement history");
        step("Enter", "Enter String to Replace with:", "the replacement prompt");
        tmuxSendKeys(session, replacement, true);
        tmuxSendKeys(session, "Enter");
    }
    // The text rows of the window, trailing blanks and the scroll bar removed.
    std::string textRow(int row)
    {
        std::string line = tmuxRow(session, row);
        line = line.substr(0, std::min<size_t>(line.size(), 79));
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
};

// A profile: the settings block alone, with tab stops at 1, 9 and 17.
std::string profileWithTabs()
{
    std::string record(88, '\0');
    auto put16 = [&record](int offset, int value) {
        record[offset] = static_cast<char>(value & 0xFF);
        record[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    put16(0, 72);  // right margin
    put16(6, 1);   // tab stops from offset 6
    put16(8, 9);
    put16(10, 17);
    put16(12, -1);
    put16(60, 1);  // sort zone
    put16(62, 10);
    return std::string("\x1a\x08\x04\x00", 4) + record + std::string("\x1a\x00\x00", 3);
}

TEST_F(Editing, ShowsTheFileWithTitleStatusAndRuler)
{
    edit("notes.txt", "first line\r\nsecond line\r\n\x1a", "first line");
    std::string screen = tmuxCapture(session);
    EXPECT_NE(screen.find(" notes.txt "), std::string::npos) << screen;
    EXPECT_NE(screen.find("second line"), std::string::npos);
    EXPECT_NE(screen.find("Current Line:    1"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Last Line:    2"), std::string::npos);
    EXPECT_NE(screen.find("...."), std::string::npos) << "the ruler";
    EXPECT_NE(screen.find(" File  Find  Format  Block "), std::string::npos) << "the editor's menu bar";
}

TEST_F(Editing, TheRulerShowsTheTabStopsOfTheProfileForTheType)
{
    ASSERT_EQ(system(("mkdir -p '" + directory + "/.config/velmar'").c_str()), 0);
    writeFileBytes(directory + "/.config/velmar/C.Ini", profileWithTabs());
    edit("hello.c", "int main;\r\n\x1a", "int main;");
    std::string screen = tmuxCapture(session);
    std::string row = tmuxRow(session, 24);
    ASSERT_GE(row.size(), 20u) << screen;
    EXPECT_EQ(row.substr(0, 20), "........^.......^...") << screen;
    EXPECT_NE(screen.find("Margin:  72"), std::string::npos) << screen;
}

TEST_F(Editing, TypesInBothModesAndSaveAndExitWritesTheFileAndItsBackup)
{
    edit("notes.txt", "alpha\r\nbeta\r\n\x1a", "alpha");
    tmuxSendKeys(session, "XY", true);       // overwrite: "XYpha"
    tmuxSendKeys(session, "IC");             // Ins: insert mode
    tmuxSendKeys(session, "12", true);       // "XY12pha"
    ASSERT_TRUE(tmuxWaitFor(session, "XY12pha")) << tmuxCapture(session);
    tmuxSendKeys(session, "C-F2");
    ASSERT_TRUE(tmuxWaitFor(session, "Enter Name to Save File Under:")) << tmuxCapture(session);
    tmuxSendKeys(session, "Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << "back in the file manager\n"
                                                                  << tmuxCapture(session);
    EXPECT_EQ(readFileBytes(directory + "/notes.txt"), "XY12pha\r\nbeta\r\n\x1a");
    EXPECT_EQ(readFileBytes(directory + "/notes.BAK"), "alpha\r\nbeta\r\n\x1a");
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(Editing, ProgramFilesAreRefused)
{
    edit("tool.exe", "MZ", "Cannot Edit .EXE or .COM Files");
    tmuxSendKeys(session, "Escape");
    ASSERT_TRUE(tmuxWaitFor(session, "Velmar -- Version 2.00")) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

// A whole session: cursor moves, Delete Word, Delete Line, Undelete, Join, a block
// marked and moved, Find & Replace with its count box, Save & Exit, the saved bytes.
TEST_F(Editing, EditsMovesReplacesAndSaves)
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
    replaceAll("th", "TH");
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

// Three changes taken back with the keys as the terminal sends them (Ctrl+Z twice,
// Alt+Backspace as Esc and DEL): a line typed over in overwrite mode, a block
// deleted, a Find & Replace of every occurrence; the file saved is the file read.
TEST_F(Editing, ThreeChangesUndoneLeaveTheFileAsItWas)
{
    const std::string file = "alpha one\r\nbeta one\r\ngamma one\r\ndelta one\r\n\x1a";
    edit("notes.txt", file, "alpha one");
    tmuxSendKeys(session, "XXXXX", true);
    step("Down", "Current Line:    2", "typed over, then Down");
    tmuxSendKeys(session, "F8");
    tmuxSendKeys(session, "Down");
    step("F8", "Blk", "the block marked");
    step("C-F10", "Last Line:    2", "Block Delete");
    tmuxSendKeys(session, "C-PgUp");
    step("Home", "Current Line:    1", "to the first line");
    replaceAll("one", "two");
    ASSERT_TRUE(tmuxWaitFor(session, "delta two", 3000)) << tmuxCapture(session);
    ASSERT_TRUE(tmuxWaitFor(session, "XXXXX two")) << tmuxCapture(session);
    step("C-z", "delta one", "Undo of the replacing");
    step("M-BSpace", "Last Line:    4", "Alt+Backspace: Undo of the block delete");
    step("C-z", "alpha one", "Undo of the typing");
    step("C-F2", "Enter Name to Save File Under:", "Save & Exit");
    step("Enter", "Velmar -- Version 2.00", "back in the file manager");
    EXPECT_EQ(readFileBytes(directory + "/notes.txt"), file);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

// Alt letters as the terminal sends them (Esc and the letter) open a title and choose
// an item; F10 opens " File " and a lone Esc closes it, the screen as it was.
TEST_F(Editing, MenusOpenWithAltLettersAndF10AndCloseWithEsc)
{
    edit("notes.txt", "alpha\r\nbeta\r\n\x1a", "alpha");
    step("M-l", "Insert Lines", "Alt+L opens the Line pull-down");
    step("M-d", "Last Line:    3", "Alt+D chooses Duplicate");
    EXPECT_EQ(textRow(4), "alpha");
    std::string before = tmuxCapture(session);
    step("F10", "Profile Save", "F10 opens the File pull-down");
    int pid = tmuxProgramPid(session, "velmar");
    ASSERT_TRUE(tmuxSendKeysRead(session, pid, "Escape")) << tmuxCapture(session);
    EXPECT_TRUE(tmuxWaitFor(session, before)) << "not as before:\n" << tmuxCapture(session) << "\nbut\n" << before;
}

// A whole session through the menus alone: the block marked, sorted, the margin set,
// text typed and wrapped, an alternate key defined and inserted, the file saved.
TEST_F(Editing, ASessionThroughTheMenusAloneSortsWrapsAndSaves)
{
    edit("list.txt", "pear\nfig\napple\n", "pear");
    int pid = tmuxProgramPid(session, "velmar");
    auto keys = [&](const std::string &k) {
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, k)) << k << "\n" << tmuxCapture(session);
    };
    keys("M-b");
    keys("M-s"); // Block > Start on the first line
    keys("Down");
    keys("Down");
    keys("M-b");
    keys("M-e"); // Block > End on the third
    step("M-s", "Go!", "Alt+S opens the Sort pull-down");
    keys("M-g");
    EXPECT_TRUE(tmuxWaitForRow(session, 3, "apple")) << tmuxCapture(session);
    EXPECT_TRUE(tmuxWaitForRow(session, 5, "pear")) << tmuxCapture(session);
    step("M-o", "Right Margin", "Alt+O opens the Format pull-down");
    step("M-r", "Enter Right Margin", "Format > Right Margin asks");
    tmuxSendKeys(session, "20", true);
    keys("Enter");
    keys("Down");
    tmuxSendKeys(session, "the quick brown fox jumps over", true);
    ASSERT_TRUE(tmuxWaitFor(session, "jumps over")) << tmuxCapture(session);
    step("M-k", "Alternate", "Alt+K opens the Key pull-down");
    step("M-a", "Enter Alternate Key:", "Key > Alternate asks for the key");
    tmuxSendKeys(session, "q", true);
    step("Enter", "Enter Alternate Key Value:", "then for its text");
    tmuxSendKeys(session, "HELLO", true);
    keys("Enter");
    keys("Down");
    keys("Escape"); // column 1
    keys("M-x");
    step("q", "HELLO", "Alt+X and the key put its text in");
    step("M-f", "Save & Exit", "Alt+F opens the File pull-down");
    step("M-e", "Enter Name to Save File Under:", "File > Save & Exit asks for the name");
    keys("Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "Directory")) << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
    EXPECT_EQ(readFileBytes(directory + "/list.txt"), "apple\nfig\npear\nthe quick brown fox\njumps over\nHELLO\n");
}

} // namespace
