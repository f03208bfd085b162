// Saves by a user who is not the file's owner, run as that user (setpriv), since CI
// runs as root: a file the user may read but not write opens for viewing and is
// saved only under another name; a file of another owner that the user may write
// keeps its owner, group and mode when saved.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";
const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

struct OtherUser : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    int pid = 0;
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the files of another user are made by root (as in CI)";
        directory = makeTestDirectory("velmar-e2e-saves");
        ASSERT_FALSE(directory.empty());
        ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(directory);
    }
    std::string path(const std::string &name) const { return directory + "/" + name; }
    void makeSharedDirectory(const std::string &name)
    {
        ASSERT_EQ(mkdir(path(name).c_str(), 0777), 0);
        ASSERT_EQ(chmod(path(name).c_str(), 0777), 0);
    }
    // The editor run by nobody on a file of the test's directory.
    void edit(const std::string &name, const std::string &shown)
    {
        ASSERT_TRUE(tmuxStart(session, asNobody + velmar + " " + name + " -ED",
                              {"XDG_CONFIG_HOME=" + path(".config")}, directory));
        ASSERT_TRUE(tmuxWaitFor(session, shown, 8000)) << tmuxCapture(session);
        pid = tmuxProgramPid(session, "velmar");
        ASSERT_NE(pid, 0);
    }
    void keys(const std::string &keys, const std::string &shown)
    {
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, keys)) << keys << "\n" << tmuxCapture(session);
        ASSERT_TRUE(tmuxWaitFor(session, shown)) << keys << "\n" << tmuxCapture(session);
    }
};

TEST_F(OtherUser, AFileThatMayNotBeWrittenOpensForViewingAndIsSavedOnlyUnderAnotherName)
{
    writeFileBytes(path("notes.txt"), "alpha\nbeta\n"); // root's, 0644
    makeSharedDirectory("mine");
    edit("notes.txt", "alpha");
    EXPECT_NE(tmuxRow(session, 2).find(" notes.txt (Read-Only) "), std::string::npos) << tmuxCapture(session);
    keys("X", "Xlpha");
    keys("C-F1", "Enter Name to Save File Under:");
    keys("Enter", "File is Read-Only");
    keys("Escape", "Enter Name to Save File Under:");
    keys("C-End", "Enter Name to Save File Under:");
    tmuxSendKeys(session, "mine/copy.txt", true);
    ASSERT_TRUE(tmuxWaitFor(session, "mine/copy.txt")) << tmuxCapture(session);
    tmuxSendKeys(session, "Enter");
    EXPECT_EQ(waitForFileBytes(path("mine/copy.txt"), "Xlpha\nbeta\n"), "Xlpha\nbeta\n") << tmuxCapture(session);
    EXPECT_EQ(readFileBytes(path("notes.txt")), "alpha\nbeta\n");
}

TEST_F(OtherUser, AFileOfAnotherOwnerKeepsItsOwnerGroupAndModeWhenSaved)
{
    makeSharedDirectory("shared");
    writeFileBytes(path("shared/notes.txt"), "alpha\nbeta\n");
    ASSERT_EQ(chown(path("shared/notes.txt").c_str(), 0, 65534), 0);
    ASSERT_EQ(chmod(path("shared/notes.txt").c_str(), 0664), 0); // nobody writes it as its group
    edit("shared/notes.txt", "alpha");
    keys("X", "Xlpha");
    keys("C-F1", "Enter Name to Save File Under:");
    tmuxSendKeys(session, "Enter");
    EXPECT_EQ(waitForFileBytes(path("shared/notes.txt"), "Xlpha\nbeta\n"), "Xlpha\nbeta\n") << tmuxCapture(session);
    struct stat s {};
    ASSERT_EQ(stat(path("shared/notes.txt").c_str(), &s), 0);
    EXPECT_EQ(s.st_uid, 0u);
    EXPECT_EQ(s.st_gid, 65534u);
    EXPECT_EQ(s.st_mode & 07777, 0664u);
    EXPECT_EQ(readFileBytes(path("shared/notes.BAK")), "alpha\nbeta\n");
}

} // namespace
