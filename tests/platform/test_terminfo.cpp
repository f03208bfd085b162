// The terminfo entries the flush asks whether a terminal erases with the background
// colour and saves the cursor with ESC 7: compiled entries of both forms made here,
// found where curses looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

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

// A compiled entry with strings: `flags` flags (none set), `numbers` numbers (2 bytes
// each, 4 in the 32-bit form), and strings up to the highest index given, the others
// absent; the string table cut to `tableCut` bytes when that is not negative.
std::string entryWithStrings(int magic, const std::string &names, int flags, int numbers,
                             const std::vector<std::pair<int, std::string>> &strings, int tableCut = -1)
{
    int count = 0;
    for (const auto &string : strings)
        count = string.first + 1 > count ? string.first + 1 : count;
    std::vector<int> offsets(static_cast<size_t>(count), 0xFFFF);
    std::string table;
    for (const auto &string : strings) {
        offsets[static_cast<size_t>(string.first)] = static_cast<int>(table.size());
        table += string.second + '\0';
    }
    auto put = [](std::string &bytes, int value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    std::string bytes;
    for (int value : {magic, static_cast<int>(names.size() + 1), flags, numbers, count,
                      static_cast<int>(table.size())})
        put(bytes, value);
    bytes += names + '\0' + std::string(static_cast<size_t>(flags), '\0');
    if (bytes.size() % 2 != 0)
        bytes += '\0';
    bytes += std::string(static_cast<size_t>(numbers * (magic == 01036 ? 4 : 2)), '\xFF');
    for (int offset : offsets)
        put(bytes, offset);
    return bytes + (tableCut < 0 ? table : table.substr(0, static_cast<size_t>(tableCut)));
}

// rc and sc are strings 126 and 128; only ESC 8 and ESC 7 count.
TEST(Terminfo, TheCursorSaveAndRestoreAreReadFromTheStrings)
{
    const int rc = 126, sc = 128;
    std::vector<std::pair<int, std::string>> xterm = {{10, "\x1b[%i%p1%d;%p2%dH"}, {rc, "\x1b" "8"}, {sc, "\x1b" "7"}};
    struct { std::string bytes; bool has; const char *what; } cases[] = {
        {entryWithStrings(0432, "xterm|odd names and flags: a pad byte", 38, 15, xterm), true, "16-bit numbers"},
        {entryWithStrings(01036, "xterm-direct|even", 38, 16, xterm), true, "32-bit numbers"},
        {entryWithStrings(0432, "ansi|other strings", 37, 15, {{rc, "\x1b[u"}, {sc, "\x1b[s"}}), false, "CSI s, CSI u"},
        {entryWithStrings(0432, "half|no restore", 38, 15, {{sc, "\x1b" "7"}}), false, "sc alone"},
        {entryWithStrings(0432, "short|fewer strings", 38, 15, {{rc, "\x1b" "8"}}), false, "no string 128"},
        {entryWithStrings(0432, "cut|table cut short", 38, 15, xterm, 20), false, "table cut short"},
        {entryWithStrings(0x1234, "bad|wrong magic", 38, 15, xterm), false, "not a terminfo file"},
        {"", false, "empty"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(terminfoEntryHasSaveRestore(c.bytes), c.has) << c.what;

    std::string directory = makeTestDirectory("velmar-terminfo");
    ASSERT_FALSE(directory.empty());
    mkdir((directory + "/s").c_str(), 0700);
    writeFileBytes(directory + "/s/savevt", entryWithStrings(0432, "savevt|found", 38, 15, xterm));
    const char *saved = getenv("TERMINFO");
    std::string savedTerminfo = saved != nullptr ? saved : "";
    setenv("TERMINFO", directory.c_str(), 1);
    EXPECT_TRUE(terminfoSaveRestore("savevt"));
    EXPECT_FALSE(terminfoSaveRestore("../s/savevt"));
    EXPECT_FALSE(terminfoSaveRestore(nullptr));
    if (saved != nullptr)
        setenv("TERMINFO", savedTerminfo.c_str(), 1);
    else
        unsetenv("TERMINFO");
    removeTestDirectory(directory);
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
