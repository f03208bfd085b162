// The text of a file with unsaved changes kept when the editor is told to end or its
// terminal goes away: the recovery file beside the file holds exactly what a save
// would write, the file itself stays as it was, an editor without changes (or still
// reading its file) writes nothing, a recovery file never goes through a link
// planted at its name nor over an older one, and the next start on the file says
// where the recovery file is.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";
const std::string original = "alpha\r\nbeta\r\n";
const std::string changed = "Xlpha\r\nbeta\r\n"; // X typed over the first character

struct Recovery : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    int pid = 0;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-e2e-recover");
        ASSERT_FALSE(directory.empty());
        mkdir((directory + "/tmp").c_str(), 0700);
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(directory);
    }
    std::string path(const std::string &name) { return directory + "/" + name; }
    bool exists(const std::string &name)
    {
        struct stat info;
        return stat(path(name).c_str(), &info) == 0;
    }
    void edit(const std::string &name, const std::string &shown, const std::string &setting = "")
    {
        std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + path(".config"), "TMP=" + path("tmp")};
        if (!setting.empty())
            environment.push_back(setting);
        ASSERT_TRUE(tmuxStart(session, velmar + " " + name + " -ED", environment, directory));
        ASSERT_TRUE(tmuxWaitFor(session, shown, 8000)) << tmuxCapture(session);
        pid = tmuxProgramPid(session, "velmar");
        ASSERT_NE(pid, 0);
    }
    void keys(const std::string &keys)
    {
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, keys)) << keys << "\n" << tmuxCapture(session);
    }
    void tmuxCommand(const std::string &command)
    {
        std::string line = "tmux -L " + session.socket + " " + command + " >/dev/null 2>&1";
        ASSERT_EQ(system(line.c_str()), 0) << line;
    }
    bool waitEnded()
    {
        for (int i = 0; i < 500 && tmuxProgramRunning(pid); i++)
            usleep(10000);
        return !tmuxProgramRunning(pid);
    }
};

// The ways the editor is ended from outside.
struct Ending {
    const char *what;
    int signal;            // sent to the editor, or 0
    const char *tmuxWords; // a tmux command that closes its terminal, or null
};
const Ending endings[] = {
    {"kill -HUP", SIGHUP, nullptr},
    {"kill -TERM", SIGTERM, nullptr},
    {"tmux kill-pane", 0, "kill-pane -t e2e"},
    {"tmux kill-session", 0, "kill-session -t e2e"},
};

void endEditor(Recovery &test, const Ending &ending)
{
    if (ending.signal != 0)
        kill(test.pid, ending.signal);
    else
        test.tmuxCommand(ending.tmuxWords);
}

TEST_F(Recovery, UnsavedTextGoesToTheRecoveryFileAndTheFileStaysAsItWas)
{
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.what);
        writeFileBytes(path("notes.txt"), original);
        edit("notes.txt", "alpha");
        keys("X");
        endEditor(*this, ending);
        ASSERT_TRUE(waitEnded());
        EXPECT_EQ(readFileBytes(path("notes.txt.SAV")), changed);
        EXPECT_EQ(readFileBytes(path("notes.txt")), original);
        EXPECT_FALSE(exists("notes.BAK"));
        tmuxStop(session);
        unlink(path("notes.txt.SAV").c_str());
    }
}

TEST_F(Recovery, AnEditorWithoutChangesWritesNothing)
{
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.what);
        writeFileBytes(path("notes.txt"), original);
        edit("notes.txt", "alpha");
        keys("Down");
        endEditor(*this, ending);
        ASSERT_TRUE(waitEnded());
        EXPECT_FALSE(exists("notes.txt.SAV"));
        EXPECT_EQ(readFileBytes(path("notes.txt")), original);
        tmuxStop(session);
    }
}

TEST_F(Recovery, BothWindowsFilesAreKept)
{
    writeFileBytes(path("a.txt"), original);
    writeFileBytes(path("b.txt"), "one\ntwo\n");
    edit("a.txt", "alpha");
    keys("X");
    keys("M-w");
    keys("M-o");
    keys("b.txt");
    keys("Enter");
    ASSERT_TRUE(tmuxWaitFor(session, "Win 2")) << tmuxCapture(session);
    keys("Y");
    kill(pid, SIGHUP);
    ASSERT_TRUE(waitEnded());
    EXPECT_EQ(readFileBytes(path("a.txt.SAV")), changed);
    EXPECT_EQ(readFileBytes(path("b.txt.SAV")), "Yne\ntwo\n");
    EXPECT_EQ(readFileBytes(path("a.txt")), original);
    EXPECT_EQ(readFileBytes(path("b.txt")), "one\ntwo\n");
}

TEST_F(Recovery, TheNextStartSaysWhereTheRecoveryFileIs)
{
    // Beside the file, and in TMP (named by the file's whole path, "/" as "%").
    std::string inTemp = directory + "/notes.txt.SAV";
    for (char &c : inTemp)
        if (c == '/')
            c = '%';
    const std::string places[] = {"notes.txt.SAV", "tmp/" + inTemp};
    for (const std::string &place : places) {
        SCOPED_TRACE(place);
        writeFileBytes(path("notes.txt"), original);
        writeFileBytes(path(place), changed);
        edit("notes.txt", "Recovery File Exists: ");
        EXPECT_NE(tmuxCapture(session).find("notes.txt.SAV"), std::string::npos) << tmuxCapture(session);
        keys("Escape");
        ASSERT_TRUE(tmuxWaitFor(session, "alpha")) << tmuxCapture(session);
        tmuxStop(session);
        unlink(path(place).c_str());
    }
}

TEST_F(Recovery, TextTypedBackAsItWasWritesNothing)
{
    writeFileBytes(path("notes.txt"), original);
    edit("notes.txt", "alpha");
    keys("X");
    keys("Left");
    keys("a"); // overwrite: "alpha" again
    kill(pid, SIGHUP);
    ASSERT_TRUE(waitEnded());
    EXPECT_FALSE(exists("notes.txt.SAV"));
}

TEST_F(Recovery, AHangUpWhileTheFileIsStillBeingReadWritesNothing)
{
    writeFileBytes(path("notes.txt"), "1\n2\n3\n4\n5\n");
    edit("notes.txt", "File too Long", "VELMAR=3");
    kill(pid, SIGHUP);
    ASSERT_TRUE(waitEnded());
    EXPECT_FALSE(exists("notes.txt.SAV"));
    EXPECT_EQ(readFileBytes(path("notes.txt")), "1\n2\n3\n4\n5\n");
}

TEST_F(Recovery, ARecoveryFileGoesNeitherThroughALinkAtItsNameNorOverAnOlderOne)
{
    // A directory anyone may write in, as /tmp: another user plants a link there.
    ASSERT_EQ(chmod(directory.c_str(), 01777), 0);
    writeFileBytes(path("victim"), "secret");
    ASSERT_EQ(chmod(path("victim").c_str(), 0600), 0);
    const struct {
        const char *what;
        std::string plant;  // the shell command that puts something at notes.txt.SAV
        const char *shown;  // what the start shows first
    } cases[] = {
        {"a link planted by another user",
         "cd " + directory + " && setpriv --reuid=65534 --regid=65534 --clear-groups ln -s victim notes.txt.SAV",
         "alpha"},
        {"an older recovery file", "printf older > " + path("notes.txt.SAV"), "Recovery File Exists: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path("notes.txt"), original);
        ASSERT_EQ(system(c.plant.c_str()), 0) << c.plant;
        edit("notes.txt", c.shown);
        if (tmuxCapture(session).find("Recovery File Exists: ") != std::string::npos)
            keys("Escape");
        keys("X");
        kill(pid, SIGHUP);
        ASSERT_TRUE(waitEnded());
        EXPECT_EQ(readFileBytes(path("notes.txt.2.SAV")), changed);
        struct stat made {};
        ASSERT_EQ(lstat(path("notes.txt.2.SAV").c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 07777, 0600u);
        EXPECT_EQ(readFileBytes(path("victim")), "secret");
        EXPECT_EQ(readFileBytes(path("notes.txt")), original);
        tmuxStop(session);
        unlink(path("notes.txt.SAV").c_str());
        unlink(path("notes.txt.2.SAV").c_str());
    }
    EXPECT_EQ(readFileBytes(path("victim")), "secret");
}

} // namespace
