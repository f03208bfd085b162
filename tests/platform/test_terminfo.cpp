// The terminfo entries the flush asks whether a terminal erases with the background
// colour: compiled entries of both forms made here, found where curses looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "platform/terminfo.h"
#include "tests/support/scratchdir.h"

namespace {

// A compiled entry: the header (magic, names' bytes, flags, then numbers, strings and
// the string table, none), the names, and `flags` flag bytes, bce set when asked.
std::string entry(int magic, const std::string &names, int flags, bool bce)
{
    std::string bytes;
    int header[6] = {magic, static_cast<int>(names.size() + 1), flags, 0, 0, 0};
    for (int value : header) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }
    bytes += names + '\0';
    for (int flag = 0; flag < flags; flag++)
        bytes += static_cast<char>(flag == 28 ? bce : flag == 1);
    return bytes;
}

TEST(Terminfo, TheFlagIsReadFromEitherForm)
{
    struct { std::string bytes; bool bce; const char *what; } cases[] = {
        {entry(0432, "xterm|xterm terminal emulator", 38, true), true, "16-bit numbers"},
        {entry(01036, "xterm-direct|direct colours", 38, true), true, "32-bit numbers"},
        {entry(0432, "screen|VT 100/ANSI X3.64 virtual terminal", 38, false), false, "flag unset"},
        {entry(0432, "vt52|old terminal", 28, true), false, "too few flags to hold it"},
        {entry(0x1234, "bad|wrong magic", 38, true), false, "not a terminfo file"},
        {entry(0432, "xterm|cut short", 38, true).substr(0, 40), false, "cut short"},
        {"", false, "empty"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(terminfoEntryHasBackgroundErase(c.bytes), c.bce) << c.what;
}

// TERMINFO, then TERMINFO_DIRS (an empty part: the system's directories); entries under
// their first letter or its code in hexadecimal; names that could leave the directory
// are never looked up; a FIFO at an entry's name is passed over at once.
TEST(Terminfo, EntriesAreFoundWhereCursesLooks)
{
    std::string first = makeTestDirectory("velmar-terminfo"), second = makeTestDirectory("velmar-terminfo");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    mkdir((first + "/a").c_str(), 0700);
    mkdir((first + "/62").c_str(), 0700);
    mkdir((second + "/c").c_str(), 0700);
    writeFileBytes(first + "/a/avt", entry(0432, "avt|with bce", 38, true));
    writeFileBytes(first + "/62/bvt", entry(01036, "bvt|with bce, hexadecimal directory", 38, true));
    writeFileBytes(first + "/a/aplain", entry(0432, "aplain|without", 38, false));
    writeFileBytes(second + "/c/cvt", entry(0432, "cvt|with bce", 38, true));
    ASSERT_EQ(mkfifo((first + "/a/afifo").c_str(), 0600), 0);
    const char *saved = getenv("TERMINFO");
    std::string savedTerminfo = saved != nullptr ? saved : "";
    setenv("TERMINFO", first.c_str(), 1);
    setenv("TERMINFO_DIRS", (":" + second).c_str(), 1);
    struct { const char *term; bool bce; } cases[] = {
        {"avt", true}, {"bvt", true}, {"aplain", false}, {"cvt", true}, {"afifo", false}, {"nosuchterminal", false},
        {"../a/avt", false}, {"", false}, {nullptr, false},
    };
    for (auto c : cases)
        EXPECT_EQ(terminfoBackgroundErase(c.term), c.bce) << (c.term != nullptr ? c.term : "null");
    unsetenv("TERMINFO_DIRS");
    if (saved != nullptr)
        setenv("TERMINFO", savedTerminfo.c_str(), 1);
    else
        unsetenv("TERMINFO");
    removeTestDirectory(first);
    removeTestDirectory(second);
}

} // namespace
