// Start-up: switches, the numbers of the command line and the environment, the
// temporary directory, the date and the lines printed before the screen is taken.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/driver/velmar.h"
#include "editor/core/video.h"
#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/scratchdir.h"

namespace {

// The results in the order the case table below initialises them. Mouse support starts on, so "-m"
// shows as false in the first field, while the other three switches turn their field to true.
struct Flags {
    bool mouse, monochrome, editOnly, buildError;
};

// Puts the four globals back to their defaults before each call, so one case can't leak into the
// next. `effective` receives what parseSwitches returns, and `after` the words as they stand once
// it has run.
Flags parse(std::vector<std::string> words, int &effective, std::vector<std::string> &after)
{
    mouseState.enabled = true;
    videoState.forceMonochrome = editOnlyMode = buildErrorMode = false;
    std::vector<std::vector<char>> storage;
    // Each word gets its own writable, null-terminated copy, as a real argv has. A change made by
    // parseSwitches would then show in `after`, not in the caller's words.
    for (auto &w : words)
        storage.emplace_back(w.begin(), w.end()), storage.back().push_back('\0');
    std::vector<char *> argv;
    for (auto &s : storage)
        argv.push_back(s.data());
    effective = parseSwitches(static_cast<int>(argv.size()), argv.data());
    after.clear();
    for (auto *a : argv)
        after.emplace_back(a);
    return Flags{mouseState.enabled, videoState.forceMonochrome, editOnlyMode, buildErrorMode};
}

TEST(Switches, RecognisedInEitherCaseWithDashOrSlash)
{
    // The effective count is the number of words less the recognised switches, wherever they
    // stand: "velmar f.txt /err -m" is 4 - 2 = 2, and "velmar -ED f.txt" is 3 - 1 = 2. A word such
    // as "-MOUSE" or "-x" is no switch and stays in the count.
    struct { std::vector<std::string> words; int effective; Flags flags; } cases[] = {
        {{"velmar"}, 1, {true, false, false, false}},
        {{"velmar", "-m"}, 1, {false, false, false, false}},
        {{"velmar", "/M"}, 1, {false, false, false, false}},
        {{"velmar", "-MOUSE"}, 2, {true, false, false, false}},
        {{"velmar", "-bw"}, 1, {true, true, false, false}},
        {{"velmar", "f.txt", "120", "-ED"}, 3, {true, false, true, false}},
        {{"velmar", "f.txt", "/err", "-m"}, 2, {false, false, false, true}},
        {{"velmar", "-ED", "f.txt"}, 2, {true, false, true, false}},
        {{"velmar", "f.txt", "-x"}, 3, {true, false, false, false}},
    };
    for (auto &c : cases) {
        int effective = 0;
        std::vector<std::string> after;
        Flags f = parse(c.words, effective, after);
        std::string what = c.words.back();
        EXPECT_EQ(effective, c.effective) << what;
        EXPECT_EQ(f.mouse, c.flags.mouse) << what;
        EXPECT_EQ(f.monochrome, c.flags.monochrome) << what;
        EXPECT_EQ(f.editOnly, c.flags.editOnly) << what;
        EXPECT_EQ(f.buildError, c.flags.buildError) << what;
    }
}

TEST(Switches, ArgumentsAreNeverChanged)
{
    int effective = 0;
    std::vector<std::string> after;
    parse({"velmar", "Notes.txt", "-ed"}, effective, after);
    // The capital N must survive even though switches are matched in either case.
    EXPECT_EQ(after[1], "Notes.txt");
    // An absolute path starts with the switch character and is still a name.
    Flags f = parse({"velmar", "/tmp/Notes.txt", "/m"}, effective, after);
    EXPECT_EQ(after[1], "/tmp/Notes.txt");
    EXPECT_EQ(effective, 2);
    // The "/m" after the path still counts as a switch, so only the program and the path remain.
    EXPECT_FALSE(f.mouse);
}

TEST(Numbers, ConvertSkipsBlanksTakesASignAndStopsAtTheFirstOtherCharacter)
{
    // Text without a leading number gives 0, also when a sign comes first, as in "-ED". A blank
    // inside ends the number: " 1 000" is 1.
    struct { const char *text; int value; } cases[] = {
        {"120", 120}, {"  \t42", 42}, {"-7", -7}, {"+9", 9}, {"12abc", 12},
        {"abc", 0}, {"", 0}, {"-ED", 0}, {" 1 000", 1},
    };
    for (auto c : cases)
        EXPECT_EQ(convertNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, MaximumLinesFromTheEnvironment)
{
    // Unset or above 99999 gives the full limit silently. A value from 1 to 99999 is taken and
    // announced; zero, a negative number or a word gives the full limit but is announced too. The
    // last value doesn't fit a 32-bit int and must still count as too large.
    struct { const char *value; int lines; bool announce; } cases[] = {
        {nullptr, 99999, false}, {"100000", 99999, false}, {"7000", 7000, true}, {"300", 300, true},
        {"99999", 99999, true}, {"0", 99999, true}, {"-5", 99999, true}, {"many", 99999, true},
        {"99999999999", 99999, false},
    };
    for (auto c : cases) {
        // Starts false for each case, so a true can come only from this call.
        bool announce = false;
        EXPECT_EQ(maxLinesFromEnvironment(c.value, announce), c.lines) << (c.value ? c.value : "unset");
        EXPECT_EQ(announce, c.announce) << (c.value ? c.value : "unset");
    }
}

TEST(Environment, TodayDateIsEightCharacters)
{
    fillTodayDate();
    // Asserted rather than expected, because the two index checks after it rely on this length.
    ASSERT_EQ(strlen(todayDate), 8u);
    EXPECT_EQ(todayDate[2], '/');
    EXPECT_EQ(todayDate[5], '/');
}

TEST(Break, PollReadsAndClears)
{
    // The first poll reports the request and uses it up, so the second finds none. clearBreak
    // drops a request without reporting it.
    breakRequested = 1;
    EXPECT_TRUE(pollBreak());
    EXPECT_FALSE(pollBreak());
    breakRequested = 1;
    clearBreak();
    EXPECT_FALSE(pollBreak());
}

// Runs the program on `file` in a forked child with the virtual console, leaving
// the editor and then the file manager at once; what it printed on standard output.
std::string printedWhenEditing(const std::string &directory, const std::string &file)
{
    std::string printed = directory + "/stdout";
    // velmarMain runs in a child so that its changes to globals, the environment, the working
    // directory and stdout never reach the test process.
    pid_t child = fork();
    if (child == 0) {
        // 120 is returned when the redirection or the change of directory fails; like any code but
        // 0, it fails the exit check in the parent.
        if (!freopen(printed.c_str(), "w", stdout) || chdir(directory.c_str()) != 0)
            _exit(120);
        setenv("TMP", directory.c_str(), 1);
        virtReset();
        // Both keys are queued before the program starts, since velmarMain doesn't return to the
        // test until it has ended.
        virtPushKey(scanCtrlF3, 0);
        virtPushKey(1, charEscape);
        std::string program = "velmar", name = file;
        char *argv[] = {program.data(), name.data(), nullptr};
        int code = velmarMain(2, argv);
        // _exit doesn't flush stdio, so without this the text still buffered for the file would be
        // lost. _exit itself keeps the child from running the exit handlers it inherited from the
        // test program.
        fflush(stdout);
        _exit(code);
    }
    int status = 0;
    // Waiting comes before reading, so the file is complete when it is opened.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(printed);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(StartUp, TheReadingLineEndsSoThePromptStartsOnItsOwnLine)
{
    std::string directory = makeTestDirectory("velmar-start");
    ASSERT_FALSE(directory.empty());
    std::ofstream(directory + "/notes.txt") << "text\n";
    std::string printed = printedWhenEditing(directory, "notes.txt");
    removeTestDirectory(directory);
    std::string reading = "\nReading in notes.txt...\n";
    // Guards the subtraction below, which would wrap around if less was printed than expected.
    ASSERT_GE(printed.size(), reading.size()) << printed;
    // Only the tail is compared: other lines may come before, but nothing may follow the final
    // line end.
    EXPECT_EQ(printed.substr(printed.size() - reading.size()), reading);
}

} // namespace

// --help and --version answer on standard output and end with 0, before anything of
// the editor starts.
TEST(Switches, HelpAndVersionAreAnsweredAlone)
{
    struct { const char *word; const char *expected; } cases[] = {
        {"--help", "usage: velmar [file [line [selection [page]]]]"},
        {"--version", "Velmar Programmer's Editor -- Version 2.00"},
    };
    for (auto c : cases) {
        char program[] = "velmar";
        std::string word = c.word;
        char *argv[] = {program, word.data(), nullptr};
        // The capture covers only the call, so that failure messages from the checks go to the
        // normal output.
        testing::internal::CaptureStdout();
        int code = velmarMain(2, argv);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0) << c.word;
        // rfind with position 0 can match only at the very start, which makes this a prefix test;
        // the text after the prefix is free to change.
        EXPECT_EQ(printed.rfind(c.expected, 0), 0u) << c.word << ": " << printed;
    }
}
