// runner: runs every scripted case under tests/scripted/<area>/<case>/ through the
// real editor linked with the virtual console, each in a forked child so that no
// global state leaks from one case into the next. See README.md for the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "editor/driver/velmar.h"
#include "platform/virtual.h"
#include "tests/support/keynotation.h"
#include "tests/support/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// Runs each case directory as one parameterized test. The parent copies the case's input into a
// scratch directory and forks; the child sets up the environment, the screen size and the queued
// keys, calls velmarMain and leaves its screen in a .screen file. The two processes share only
// that directory and the exit status, from which the parent checks the exit code, the screen and
// the files written. The keys have to be queued before the editor starts, since nothing feeds it
// later.
const fs::path casesRoot = fs::path(VELMAR_SOURCE_DIR) / "tests" / "scripted";

std::string readAll(const fs::path &path)
{
    return readFileBytes(path.string());
}

std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    // Iterating over a missing directory would throw, so a tree without cases gives an empty list
    // instead.
    if (!fs::exists(casesRoot))
        return names;
    for (const auto &entry : fs::recursive_directory_iterator(casesRoot))
        if (entry.is_regular_file() && entry.path().filename() == "keys")
            names.push_back(fs::relative(entry.path().parent_path(), casesRoot).string());
    // Directory iteration has no defined order; sorting keeps the order of the tests the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> splitWords(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Pushes the keys of a case; `<Resize COLUMNSxROWS>` between them resizes the
// screen at that place among the keys. False, with a message, for a bad key.
bool pushCaseKeys(const std::string &text)
{
    static const std::regex resize("<Resize ([0-9]+)x([0-9]+)>");
    std::string rest = text;
    std::smatch found;
    for (;;) {
        bool more = std::regex_search(rest, found, resize);
        std::vector<KeyEvent> keys;
        std::string error;
        // The piece before the next resize is parsed whole before any of its keys are pushed, so a
        // bad piece queues nothing of its own, though earlier pieces are already queued.
        if (!parseKeys(more ? found.prefix().str() : rest, keys, error)) {
            fprintf(stderr, "keys: unknown key or bad count %s\n", error.c_str());
            return false;
        }
        for (KeyEvent key : keys)
            virtPushKey(key);
        if (!more)
            return true;
        // The notation gives columns first and virtResize takes rows first: <Resize 100x30> calls
        // virtResize(30, 100).
        virtResize(std::stoi(found[2].str()), std::stoi(found[1].str()));
        rest = found.suffix().str();
    }
}

// Runs in the child: the case's files are in the current directory.
[[noreturn]] void runCase(const fs::path &caseDir, const fs::path &work)
{
    // Configuration, home and temporary files all point into the scratch directory, so the
    // settings of whoever runs the tests do not reach the case. The case's env file is applied
    // afterwards and can override any of this.
    setenv("XDG_CONFIG_HOME", (work / ".config").c_str(), 1);
    setenv("HOME", work.c_str(), 1);
    setenv("TMP", work.c_str(), 1);
    unsetenv("VELMAR");
    unsetenv("BLDERR");
    // putenv keeps the pointer it is given, so each setting needs a copy that outlives the loop;
    // the copies last until the child exits. Settings are split at white space, so a value cannot
    // contain a blank.
    if (fs::exists(caseDir / "env"))
        for (const std::string &setting : splitWords(readAll(caseDir / "env")))
            putenv(strdup(setting.c_str()));
    virtReset();
    if (fs::exists(caseDir / "size")) {
        int columns = 0, rows = 0;
        // A blank in the format matches any amount of white space, even none, so "80x25" and "80 x
        // 25" both read as 80 columns and 25 rows.
        if (sscanf(readAll(caseDir / "size").c_str(), "%d x %d", &columns, &rows) != 2) {
            fprintf(stderr, "size: not COLUMNS x ROWS\n");
            _exit(120);
        }
        virtSetSize(rows, columns);
    }
    if (!pushCaseKeys(readAll(caseDir / "keys")))
        _exit(120);
    // When the keys run out velmarMain does not get to return, so the console is told where to
    // leave the screen: the same file that is written below after a normal return.
    virtualConsole.starvationScreenFile = (work / ".screen").string();

    std::vector<std::string> words = {"velmar"};
    if (fs::exists(caseDir / "args"))
        for (const std::string &w : splitWords(readAll(caseDir / "args")))
            words.push_back(w);
    // The pointers lead into the strings of words, so words must not change from here on. The
    // closing null is not counted in the argument count.
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int code = velmarMain(static_cast<int>(words.size()), argv.data());
    std::ofstream(work / ".screen") << virtScreenText();
    // _exit skips the flushing of stdio and the exit handlers inherited from the test program, so
    // buffered output is written out by hand. The screen file is already closed, as its stream is
    // a temporary.
    fflush(nullptr);
    _exit(code);
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> rows;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row))
        rows.push_back(row);
    return rows;
}

// Compares the screen row by row; a row "~" in the expected screen matches any row.
void expectScreen(const std::string &actual, const std::string &expected)
{
    std::vector<std::string> got = lines(actual), want = lines(expected);
    // The shorter side is filled up with empty rows, so missing rows at the end equal blank ones,
    // while extra text in either screen is still reported.
    size_t rows = std::max(got.size(), want.size());
    got.resize(rows);
    want.resize(rows);
    std::string report;
    for (size_t row = 0; row < rows; row++)
        if (want[row] != "~" && want[row] != got[row])
            report += "row " + std::to_string(row + 1) + ":\n  want [" + want[row] + "]\n  got  [" + got[row] + "]\n";
    EXPECT_TRUE(report.empty()) << report << "whole screen:\n" << actual;
}

struct Scripted : ::testing::TestWithParam<std::string> {};

TEST_P(Scripted, Case)
{
    fs::path caseDir = casesRoot / GetParam();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/velmar-case-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path work = pattern;
    if (fs::exists(caseDir / "in"))
        fs::copy(caseDir / "in", work, fs::copy_options::recursive);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(work.c_str()) != 0)
            _exit(121);
        // runCase does not return, which keeps the child from going on into the parent's checks
        // below.
        runCase(caseDir, work);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code is only meaningful after a normal exit. A failed ASSERT leaves the test at
    // once, so the scratch directory then stays on disk.
    ASSERT_TRUE(WIFEXITED(status)) << "the case ended by signal " << WTERMSIG(status);
    int code = WEXITSTATUS(status);

    bool screenCase = fs::exists(caseDir / "screen");
    // A case with a screen file is expected to run out of keys with the editor still open; others
    // must end with 0. An exit file overrides both.
    int expected = screenCase ? starvationExitCode : 0;
    if (fs::exists(caseDir / "exit"))
        expected = std::stoi(readAll(caseDir / "exit"));
    EXPECT_EQ(code, expected) << (code == starvationExitCode ? "the keys ran out before the program ended" : "");
    if (screenCase)
        expectScreen(readAll(work / ".screen"), readAll(caseDir / "screen"));
    // Only files listed under out are compared; others in the scratch directory are not reported.
    // out/sub/a.txt is checked against sub/a.txt there.
    if (fs::exists(caseDir / "out"))
        for (const auto &entry : fs::recursive_directory_iterator(caseDir / "out")) {
            if (!entry.is_regular_file())
                continue;
            fs::path name = fs::relative(entry.path(), caseDir / "out");
            ASSERT_TRUE(fs::exists(work / name)) << name << " was not written";
            EXPECT_EQ(readAll(work / name), readAll(entry.path())) << "bytes of " << name;
        }
    fs::remove_all(work);
}

// The case's directory as a test name: "cursor/word-moves" is Scripted.Case/cursor_word_moves.
std::string caseTestName(const ::testing::TestParamInfo<std::string> &info)
{
    std::string name;
    for (char c : info.param)
        name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// No instantiation prefix, so that the names stay short on an 80-column terminal.
INSTANTIATE_TEST_SUITE_P(, Scripted, ::testing::ValuesIn(caseNames()), caseTestName);
// Without this, googletest reports a failure when caseNames finds no case.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scripted);

} // namespace
