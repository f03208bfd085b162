// The file manager in a real terminal on a scratch directory: a file chosen, edited
// and left with "Current File:" set; a file opened by a double click of the mouse; a new file made and saved; a directory made and
// removed; a rename; the way up and the refusals that another user meets; and the
// selection as the exit code in edit-only mode.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

struct Manager : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-e2e-manager");
        ASSERT_FALSE(directory.empty());
        writeFileBytes(directory + "/a.txt", "first file\n");
        writeFileBytes(directory + "/b.txt", "second file\n");
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(directory);
    }
    // Starts the editor (after `runner`, a command that starts it) in `cwd`, the
    // scratch directory when empty.
    void start(const std::string &arguments, const std::string &shown, const std::string &runner = "",
               const std::string &cwd = "")
    {
        ASSERT_TRUE(tmuxStart(session, runner + velmar + arguments, {"XDG_CONFIG_HOME=" + directory + "/.config"},
                              cwd.empty() ? directory : cwd));
        ASSERT_TRUE(tmuxWaitFor(session, shown, 8000)) << tmuxCapture(session);
    }
    // Sends the keys (tmux names, or text typed) and waits until the screen shows the text.
    void step(const std::string &keys, const std::string &shown, const char *what, bool literal = false)
    {
        tmuxSendKeys(session, keys, literal);
        ASSERT_TRUE(tmuxWaitFor(session, shown)) << what << "\n" << tmuxCapture(session);
    }
    bool isDirectory(const std::string &name)
    {
        struct stat s;
        return stat((directory + "/" + name).c_str(), &s) == 0 && S_ISDIR(s.st_mode);
    }
};

TEST_F(Manager, DoubleClickOnAFileEditsIt)
{
    start("", "Current File: None");
    // SGR reports of two left clicks on b.txt (row 6, column 4: the second slot).
    const std::string click = "\x1b[<0;4;6M\x1b[<0;4;6m";
    step(click + click, "second file", "the double-clicked file in the editor", true);
    step("C-F3", "Current File: " + directory + "/b.txt", "back in the file manager");
}

TEST_F(Manager, EditNewFileDirectoriesAndRename)
{
    start("", "Current File: None");
    step("Down", "b        txt", "the list");
    step("M-f", " Edit ", "the File pull-down");
    step("M-e", "second file", "editing the selected file");
    step("C-F3", "Current File: " + directory + "/b.txt", "back with the current file set");

    step("M-f", " New File ", "the File pull-down again");
    step("M-n", "NewFile.Doc", "a new file");
    step("made here", "made here", "typing", true);
    step("C-F2", "Enter Name to Save File Under:", "Save & Exit asks for the name");
    step("Enter", "NewFile  Doc", "saved and back in the list");
    EXPECT_EQ(readFileBytes(directory + "/NewFile.Doc"), "made here\n");

    step("M-d", " MkDir ", "the Directory pull-down");
    step("M-s", "previous dir", "the directory list");
    step("M-d", " MkDir ", "the Directory pull-down");
    step("M-m", "Enter New Directory Name:", "the MkDir prompt");
    step("new dir", "new dir", "the name", true);
    step("Enter", "2 Directories", "the new directory listed");
    EXPECT_TRUE(isDirectory("new dir"));
    step("Down", "new dir", "selected");
    step("M-d", " RmDir ", "the Directory pull-down");
    step("M-r", "Remove Directory (y/n)?", "the RmDir question");
    step("C-End", "Remove Directory (y/n)?", "the field cleared");
    step("y", "Remove Directory (y/n)?", "the answer", true);
    step("Enter", "1 Directory", "the directory removed");
    EXPECT_FALSE(isDirectory("new dir"));

    step("M-d", " Show File Area ", "the Directory pull-down");
    step("M-f", "3 Files", "the file list");
    step("Down", "a        txt", "a.txt selected");
    step("M-f", " Rename ", "the File pull-down");
    step("M-r", "Enter New File Name:", "the Rename prompt");
    step("C-End", "Enter New File Name:", "the field cleared");
    step("renamed.txt", "renamed.txt", "the new name", true);
    step("Enter", "renamed  txt", "the renamed file listed");
    EXPECT_EQ(readFileBytes(directory + "/renamed.txt"), "first file\n");
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

// As another user (the tests run as root, whom no permission stops): in a directory
// that can be entered but not read the way up is still offered, and ChDir, MkDir and
// Rename refused for lack of permission say what failed.
TEST_F(Manager, AsAnotherUserTheWayUpAndRefusalsThatSayWhatFailed)
{
    ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((directory + "/locked").c_str(), 0711), 0); // entered, not read
    ASSERT_EQ(mkdir((directory + "/closed").c_str(), 0700), 0); // not entered
    writeFileBytes(directory + "/locked/inside.txt", "hidden\n");
    start("", "Current File: None", "setpriv --reuid=65534 --regid=65534 --clear-groups ", directory + "/locked");
    step("M-d", " Show Directory ", "the Directory pull-down");
    step("M-s", "previous dir", "the way up in a directory that cannot be read");
    step("M-d", " ChDir ", "the Directory pull-down");
    step("M-c", "3 Directories", "up in the scratch directory");
    EXPECT_NE(tmuxCapture(session).find("Using " + directory + "\n"), std::string::npos) << tmuxCapture(session);

    step("Down", "closed", "the directory that cannot be entered");
    step("M-d", " ChDir ", "the Directory pull-down");
    step("M-c", "Cannot Change Directory: Permission denied", "ChDir refused");
    step("Escape", "3 Directories", "the message acknowledged");
    step("M-d", " MkDir ", "the Directory pull-down");
    step("M-m", "Enter New Directory Name:", "the MkDir prompt");
    step("new", "new", "the name", true);
    step("Enter", "Cannot Make Directory: Permission denied", "MkDir refused");
    step("Escape", "3 Directories", "the message acknowledged");
    EXPECT_FALSE(isDirectory("new"));

    step("M-d", " Show File Area ", "the Directory pull-down");
    step("M-f", "2 Files", "the file list");
    step("M-f", " Rename ", "the File pull-down");
    step("M-r", "Enter New File Name:", "the Rename prompt");
    step("C-End", "Enter New File Name:", "the field cleared");
    step("c.txt", "c.txt", "the new name", true);
    step("Enter", "Cannot Rename File: Permission denied", "Rename refused");
    step("Escape", "2 Files", "the message acknowledged");
    EXPECT_EQ(readFileBytes(directory + "/a.txt"), "first file\n");
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
}

TEST_F(Manager, EditOnlySelectionIsTheExitCode)
{
    start(" a.txt 1 0 0 -ED", "first file");
    step("C-F3", "Current File: ", "the file manager");
    step("Down", "b        txt", "the selection moved");
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 1);
}

} // namespace
