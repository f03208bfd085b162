// The benchmarks as make bench runs them, for what is no measurement: bench/idle ends
// the tmux servers it starts, and every goal is printed in the one form that make
// bench's summary lists and counts, which counts nothing else.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/e2e/tmuxharness.h"

namespace {

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The goal lines of a benchmark's output. A line that reads as a verdict (it ends in
// "met") must be a goal line, and every goal line must have the one form.
std::vector<std::string> goalLines(const std::string &output)
{
    static const std::regex form(R"(goal \S.*\S +(-|-?[0-9]+\.[0-9][0-9]) +\S* +)"
                                 R"(\(goal (<|<=|>=|>) -?[0-9]+\.[0-9][0-9]( \S+)?\)  (met|NOT met))");
    std::vector<std::string> goals;
    for (const std::string &line : linesOf(output)) {
        bool verdict = line.size() >= 3 && line.compare(line.size() - 3, 3, "met") == 0;
        if (line.rfind("goal ", 0) != 0 && !verdict)
            continue;
        EXPECT_TRUE(std::regex_match(line, form)) << "not in the goal form: " << line;
        goals.push_back(line);
    }
    return goals;
}

// The names in a directory but "." and ".."; none when it does not exist.
std::vector<std::string> entriesOf(const std::string &path)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(path.c_str())) {
        while (dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

struct Benchmarks : ::testing::Test {
    std::string dir;

    void SetUp() override
    {
        dir = makeTestDirectory("velmar-bench-test");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { removeTestDirectory(dir); }
};

// bench/idle starts its editors in tmux servers of their own; when it ends, none of
// them runs on and no socket file is left. TMUX_TMPDIR puts its sockets in the test's
// directory, away from those of every other tmux.
TEST_F(Benchmarks, IdleEndsItsTmuxServersAndPrintsItsGoals)
{
    int status = 0;
    std::string output = runShellCapture("TMUX_TMPDIR=" + procQuoteForShell(dir) + " " +
                                             procQuoteForShell(std::string(VELMAR_SOURCE_DIR) + "/bench/idle") + " " +
                                             procQuoteForShell(std::string(VELMAR_BIN_DIR) + "/velmar") + " 1 2>&1",
                                         status);
    EXPECT_EQ(status, 0) << output;
    std::string sockets = dir + "/tmux-" + std::to_string(getuid());
    for (const std::string &name : entriesOf(sockets)) {
        std::string socket = procQuoteForShell(sockets + "/" + name);
        runShellCapture("tmux -S " + socket + " has-session >/dev/null 2>&1", status);
        bool running = status == 0;
        ADD_FAILURE() << "left behind: " << name << (running ? " (its server still runs)" : " (its socket file)");
        runShellCapture("tmux -S " + socket + " kill-server >/dev/null 2>&1", status);
    }
    EXPECT_EQ(goalLines(output).size(), 2u) << output;
}

// The error scan's goals are goal lines, and the summary of make bench lists exactly
// the goal lines of the output and counts those met; a line that only speaks of goals
// is no goal.
TEST_F(Benchmarks, EveryGoalHasTheOneFormAndTheSummaryCountsOnlyThose)
{
    int status = 0;
    std::string output = runShellCapture(procQuoteForShell(std::string(VELMAR_BIN_DIR) + "/bench_errorscan") +
                                             " 1 2>&1",
                                         status);
    ASSERT_EQ(status, 0) << output;
    std::vector<std::string> goals = goalLines(output);
    ASSERT_EQ(goals.size(), 2u) << output;

    writeFileBytes(dir + "/bench.txt", output + "builds: every goal met\n");
    std::string summary = runShellCapture("env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C " +
                                              procQuoteForShell(VELMAR_SOURCE_DIR) + " bench-goals BUILD=" +
                                              procQuoteForShell(dir) + " 2>&1",
                                          status);
    EXPECT_EQ(status, 0) << summary;
    std::vector<std::string> expected = {"", "goals:"};
    expected.insert(expected.end(), goals.begin(), goals.end());
    expected.push_back("2 of 2 goals met");
    EXPECT_EQ(linesOf(summary), expected) << summary;
}

} // namespace
