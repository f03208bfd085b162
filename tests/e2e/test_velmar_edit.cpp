// The editor on a file in a real terminal: the editing screen, typing in both
// modes, Save & Exit with its backup, and the files it refuses.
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
        directory = makeScratchDirectory();
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeScratchDirectory(directory);
    }

    // Starts the editor quietly (edit-only) on a file made in the test's directory.
    void edit(const std::string &name, const std::string &bytes, const std::string &shown)
    {
        writeFileBytes(directory + "/" + name, bytes);
        ASSERT_TRUE(tmuxStart(session, velmar + " " + name + " -ED",
                              {"XDG_CONFIG_HOME=" + directory + "/.config"}, directory));
        ASSERT_TRUE(tmuxWaitFor(session, shown, 8000)) << tmuxCapture(session);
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

} // namespace
