// The editor on a bare terminal, where the bytes and the terminal's own state are the
// point: the bells it rings.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>

#include "tests/e2e/ptysession.h"
#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

// xterm's bytes for the keys the tests press.
const char keyF9[] = "\x1b[20~";
const char keyCtrlF1[] = "\x1b[1;5P";

struct OnTerminal : ::testing::Test {
    PtySession session{};
    std::string directory;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-e2e-terminal");
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override
    {
        ptyStop(session);
        removeTestDirectory(directory);
    }
    // Starts the editor quietly (edit-only) on a file made in the test's directory and
    // waits until it shows `shown`.
    void edit(const std::string &bytes, const std::string &shown, int rows = 25, int columns = 80,
              const std::vector<std::string> &environment = {}, bool ignoreHangUp = false)
    {
        writeFileBytes(directory + "/notes.txt", bytes);
        std::vector<std::string> settings = environment;
        settings.push_back("XDG_CONFIG_HOME=" + directory + "/.config");
        ASSERT_TRUE(ptyStart(session, {velmar, "notes.txt", "-ED"}, rows, columns, settings, directory,
                             ignoreHangUp));
        ASSERT_TRUE(ptyWaitFor(session, shown, 0, 8000)) << session.output;
        ptyWaitQuiet(session);
    }
    // What the editor sends for the keys, once it has gone quiet again.
    std::string answerTo(const std::string &keys)
    {
        size_t from = session.output.size();
        ptySend(session, keys);
        ptyWaitQuiet(session);
        return session.output.substr(from);
    }
};

TEST_F(OnTerminal, AnAlarmAndAQuickSaveEachRingTheBellOnce)
{
    edit("alpha\nbeta\n", "alpha");
    ASSERT_EQ(occurrences(answerTo(keyCtrlF1), "\a"), 0);
    std::string saved = answerTo("\r");
    EXPECT_NE(saved.find("Saving the file"), std::string::npos) << saved;
    EXPECT_EQ(occurrences(saved, "\a"), 1) << "the beep after the save comes while the first still sounds";
    EXPECT_EQ(readFileBytes(directory + "/notes.BAK"), "alpha\nbeta\n");
    EXPECT_EQ(occurrences(answerTo(keyF9), "\a"), 1) << "the alarm's two tones ring one bell";
}

} // namespace
