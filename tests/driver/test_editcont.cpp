// Editing sessions: the file-type table, the profile search, the choice between
// a profile and the file's own settings block, and what opening a file tells.
#include <gtest/gtest.h>

#include "tests/support/scratchdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/driver/editcont.h"
#include "editor/core/fileio.h"
#include "editor/core/filetype.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/ui/reports.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/processes.h"
#include "tests/support/pushkeys.h"

namespace fs = std::filesystem;

namespace {

// A scratch tree: an editor directory, a current directory and a PATH directory.
struct Profiles : ::testing::Test {
    fs::path root, editorDir, current, pathDir;
    DirectoryVisit visit;
    // PATH belongs to the whole process, so its old value is kept for TearDown.
    std::string savedPath;
    void SetUp() override
    {
        savedPath = getenv("PATH") ? getenv("PATH") : "";
        root = makeTestDirectory("velmar-profiles");
        // Everything below is built under root and TearDown removes root, so an empty path must
        // stop the set-up here.
        ASSERT_FALSE(root.empty());
        editorDir = root / "config" / "velmar";
        current = root / "work";
        pathDir = root / "bin";
        fs::create_directories(editorDir);
        fs::create_directories(current);
        fs::create_directories(pathDir);
        // The editor's own directory is the velmar directory under XDG_CONFIG_HOME, which makes
        // editorDir the place searched first.
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        // PATH is replaced, not extended, so a profile in some directory of the real PATH can't be
        // found by accident.
        setenv("PATH", pathDir.c_str(), 1);
        // The tests name their files relative to the current directory, so the process has to
        // stand in it before a file is opened.
        ASSERT_TRUE(enterDirectory(visit, current));
        resetEditorState();
    }
    void TearDown() override
    {
        // The process leaves the scratch tree before the tree is removed.
        ASSERT_TRUE(leaveDirectory(visit));
        removeTestDirectory(root);
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
};

// A settings block (or profile) whose record has the given right margin.
std::string settingsBlockWithMargin(int margin)
{
    EditorSettings settings = defaultSettings;
    settings.rightMargin = static_cast<int16_t>(margin);
    unsigned char record[settingsRecordSize];
    encodeSettings(settings, record);
    // The lengths are given because both pieces contain zero bytes, at which a string built from a
    // plain literal would end. The encoded record stands between them.
    return std::string("\x1a\x08\x04\x00", 4) + std::string(reinterpret_cast<char *>(record), sizeof record) +
           std::string("\x1a\x00\x00", 3);
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on. Binary mode keeps CR and LF as given, and an existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(Profiles, TheEditorDirectoryWinsOverCurrentDirectoryAndPath)
{
    // The profiles are added from the weakest place to the strongest, so each new one must
    // displace the one found before while the earlier files still exist.
    writeFile(pathDir / "C.Ini", "p");
    std::string found;
    ASSERT_TRUE(findFile("C.Ini", found));
    EXPECT_EQ(found, (pathDir / "C.Ini").string());
    writeFile(current / "C.Ini", "c");
    ASSERT_TRUE(findFile("C.Ini", found));
    // Both sides are made canonical because a file in the current directory may be returned under
    // a different spelling of its path.
    EXPECT_EQ(fs::canonical(found), fs::canonical(current / "C.Ini"));
    writeFile(editorDir / "C.Ini", "e");
    ASSERT_TRUE(findFile("C.Ini", found));
    EXPECT_EQ(found, (editorDir / "C.Ini").string());
    EXPECT_FALSE(findFile("NoSuch.Ini", found));
    // With none of the user's own, the profile shipped beside this program.
    ASSERT_TRUE(findFile("Pas.Ini", found));
    EXPECT_EQ(found, std::string(VELMAR_BIN_DIR) + "/share/velmar/Pas.Ini");
}

// The shipped profiles: a right margin that typing code never reaches, TABs made
// only for the languages that need them, no settings block added to saved files.
TEST_F(Profiles, TheShippedProfilesKeepCodeAsTyped)
{
    // The second tab stop gives the indent, as the first is at column 1: 5 means four columns, 9
    // eight, 3 two and 7 six.
    struct { const char *name; int compressMode; int secondTabStop; } cases[] = {
        {"main.c", 0, 5}, {"tool.py", 0, 5}, {"Makefile", 1, 9}, {"main.go", 1, 9},
        {"app.js", 0, 3}, {"calc.for", 0, 7}, {"CMakeLists.txt", 0, 3},
    };
    for (auto c : cases) {
        writeFile(current / c.name, "x = 1\n");
        win->file->fileName = c.name;
        ASSERT_TRUE(openFile()) << c.name;
        EXPECT_EQ(win->settings.rightMargin, 255) << c.name;
        EXPECT_EQ(win->settings.compressMode, c.compressMode) << c.name;
        EXPECT_EQ(win->settings.tabStops[0], 1) << c.name;
        EXPECT_EQ(win->settings.tabStops[1], c.secondTabStop) << c.name;
        EXPECT_EQ(win->settings.attachSettings, 0) << c.name;
        EXPECT_EQ(win->settings.sortZoneStop, defaultSettings.sortZoneStop) << c.name;
    }
}

TEST_F(Profiles, AFileOfAProfiledTypeTakesTheProfile)
{
    // The margins 66 and 99 differ from each other, so the value after opening tells which source
    // was used.
    writeFile(editorDir / "C.Ini", settingsBlockWithMargin(66));
    writeFile(current / "work.c", "int x;\r\n" + settingsBlockWithMargin(99));
    win->file->fileName = "work.c";
    ASSERT_TRUE(openFile());
    EXPECT_EQ(win->settings.rightMargin, 66) << "the profile, not the file's own block";
    // The file's own block is not used, yet it must not be taken for text either: only the one
    // line before it counts.
    EXPECT_EQ(win->file->lineCount, 1);
    EXPECT_STREQ(win->file->lineTable[0].text, "int x;");
}

TEST_F(Profiles, AFileWithoutAProfileUsesItsOwnBlockOrTheDefaults)
{
    writeFile(editorDir / "C.Ini", settingsBlockWithMargin(66));
    // README has no extension, so the C profile doesn't apply and the file's own margin of 99 is
    // taken.
    writeFile(current / "README", "read me\r\n" + settingsBlockWithMargin(99));
    win->file->fileName = "README";
    ASSERT_TRUE(openFile());
    EXPECT_EQ(win->settings.rightMargin, 99);

    // Here the text is followed by no settings block. The margin must return to the default and
    // not stay at the 99 of the previous opening.
    writeFile(current / "README", "read me\r\n\x1a");
    ASSERT_TRUE(openFile());
    EXPECT_EQ(win->settings.rightMargin, defaultSettings.rightMargin);
    EXPECT_EQ(win->settings.compressMode, 0) << "no tabs were found";

    // With neither profile nor block, compressMode follows the text: one tab anywhere in the line
    // is enough to turn it on.
    writeFile(current / "README", "a\tb\r\n\x1a");
    ASSERT_TRUE(openFile());
    EXPECT_EQ(win->settings.compressMode, 1) << "tabs were found";
}

TEST_F(Profiles, OnlyAProgramsExtensionRefusesTheFile)
{
    // The first name has its ".com" in a directory, the second in the middle of the file name.
    // Only an ending on the last component counts, and in either case of letters, as "tool.Com"
    // shows.
    fs::create_directories(current / "example.com");
    writeFile(current / "example.com" / "index.html", "<p>\n");
    writeFile(current / "backup.com.txt", "text\n");
    writeFile(current / "tool.Com", "MZ");
    struct { const char *name; bool edited; } cases[] = {
        {"example.com/index.html", true},
        {"backup.com.txt", true},
        {"tool.Com", false},
    };
    for (auto c : cases) {
        win->file->fileName = c.name;
        // The value -1 stands for no message, so one left by the previous case can't satisfy the
        // check.
        lastMessageShown = -1;
        pushKeys("<Esc>");
        EXPECT_EQ(openFile(), c.edited) << c.name;
        EXPECT_EQ(lastMessageShown, c.edited ? -1 : errCannotEditProgram) << c.name;
        virtReset();
    }
}

// A FIFO that nobody writes and a directory, given where a file is read: refused at
// once with their own message, the text in memory untouched.
TEST_F(Profiles, WhatIsNoRegularFileIsRefusedAtOnceWithItsOwnMessage)
{
    // Opening a FIFO for reading normally blocks until someone opens it for writing, which is why
    // each case below runs under a time limit.
    ASSERT_EQ(mkfifo((current / "pipe").c_str(), 0600), 0);
    fs::create_directory(current / "sub");
    struct { const char *name; int message; } kinds[] = {{"pipe", errNotRegularFile}, {"sub", errIsDirectory}};
    // The keys after the name: Enter answers the prompt, Esc closes the error box.
    struct { const char *command; const char *keys; } commands[] = {
        {"the command line", nullptr},
        {"Get", "<S-F7>"},
        {"Window > Open", "<A-w><A-o>"},
        {"Profile Get", "<S-F9>"},
    };
    for (auto kind : kinds) {
        for (auto command : commands) {
            // The body hands its verdict back as a number, 0 for a pass, and the expectation after
            // it names the command and the kind of file.
            int code = exitCodeWithinFiveSeconds([&] {
                if (command.keys == nullptr) {
                    startSession();
                    win->file->fileName = kind.name;
                    pushKeys("<Esc>");
                    return !openFile(missingStartsNewFile) && lastMessageShown == kind.message ? 0 : 1;
                }
                // The single line "kept" is the text in memory that a refused file must leave as
                // it was.
                loadSession({"kept"});
                pushKeys(std::string(command.keys) + kind.name + "<Enter><Esc>");
                runPushedKeys();
                return lastMessageShown == kind.message && sessionLines() == Lines{"kept"} ? 0 : 1;
            });
            // A negative code means the body did not finish in time, unlike a 1, which means a
            // wrong message or changed text.
            EXPECT_EQ(code, 0) << command.command << " of " << kind.name << (code < 0 ? ": it waited" : "");
        }
    }
}

TEST_F(Profiles, ANameNoFileHasYetStartsAnEmptyNewFileFromTheCommandLineOnly)
{
    // Nothing on disk supplies a format for this name, so the checks below show what a new file
    // gets: LF line ends, no end mark and UTF-8.
    win->file->fileName = "new.py";
    ASSERT_TRUE(openFile(missingStartsNewFile));
    EXPECT_EQ(win->file->lineCount, 0);
    EXPECT_FALSE(win->file->modified);
    EXPECT_EQ(win->file->format.lineEnds, lineEndsLf);
    EXPECT_FALSE(win->file->format.endMark);
    EXPECT_EQ(win->file->format.encoding, encodingUtf8);
    EXPECT_EQ(win->settings.rightMargin, 255) << "the profile of its type";
    EXPECT_FALSE(fs::exists(current / "new.py")) << "written only at the first save";

    struct { const char *name; MissingFile missing; } refused[] = {
        {"gone/new.txt", missingStartsNewFile}, // its directory must exist
        {"new.txt", missingNotFound},           // Edit: the listed file has gone
    };
    for (auto c : refused) {
        // Both names end in the same message, though one is refused for its directory and the
        // other for the way it is opened.
        win->file->fileName = c.name;
        lastMessageShown = -1;
        pushKeys("<Esc>");
        EXPECT_FALSE(openFile(c.missing)) << c.name;
        EXPECT_EQ(lastMessageShown, errFileNotFound) << c.name;
    }
}

TEST_F(Profiles, RefusedAndMissingFilesLeaveNoFileInMemory)
{
    writeFile(current / "tool.EXE", "MZ");
    win->file->fileName = "tool.EXE";
    pushKeys("<Esc>");
    EXPECT_FALSE(openFile());
    EXPECT_EQ(lastMessageShown, errCannotEditProgram);

    win->file->fileName = "missing.txt";
    pushKeys("<Esc>");
    EXPECT_FALSE(openFile());
    EXPECT_EQ(lastMessageShown, errFileNotFound);
    // Two openings have failed by now, and neither may have left a line in the table.
    EXPECT_EQ(win->file->lineCount, 0);
}

TEST_F(Profiles, LinesSplitOnReadingAreToldOnceBeforeEditing)
{
    // A line holds at most 255 characters, so 300 become two lines of 255 and 45.
    writeFile(current / "long.txt", std::string(300, 'x') + "\n");
    win->file->fileName = "long.txt";
    // The remembered error is cleared first, so that the value read after opening belongs to this
    // file.
    forgetFileError();
    virtPushKey(1, 27);
    ASSERT_TRUE(openFile());
    EXPECT_EQ(lastFileErrorShown(), fileLinesSplit);
    EXPECT_EQ(win->file->lineCount, 2);
    EXPECT_TRUE(virtualConsole.keys.empty()) << "the box waited for Esc";

    // Exactly 255 characters still fit on one line. Nothing is split, so no box appears and no key
    // is pushed for it.
    writeFile(current / "long.txt", std::string(255, 'x') + "\n");
    forgetFileError();
    ASSERT_TRUE(openFile());
    EXPECT_EQ(lastFileErrorShown(), -1);
}

TEST_F(Profiles, TheWindowTakesTheFormatOfItsFile)
{
    writeFile(current / "dos.txt", "a\r\n\x1a");
    win->file->fileName = "dos.txt";
    ASSERT_TRUE(openFile());
    EXPECT_EQ(win->file->format.lineEnds, lineEndsCrLf);
    EXPECT_TRUE(win->file->format.endMark);
    // The CRLF and end mark of the file just read must not carry over into the next, empty
    // session.
    startSession(); // as New File does
    EXPECT_EQ(win->file->format.lineEnds, lineEndsLf);
    EXPECT_FALSE(win->file->format.endMark);
    EXPECT_EQ(win->file->format.encoding, encodingUtf8);
}

TEST_F(Profiles, StartSessionAlwaysEmptiesTheTable)
{
    // Lines left by a session abandoned for lack of memory are reclaimed too.
    fileInMemory = false;
    win->file->lineCount = 2;
    ASSERT_TRUE(allocateLine(10, 0));
    ASSERT_TRUE(allocateLine(10, 1));
    // The flag says no file is in memory, yet both lines are allocated; startSession must go by
    // the table and not by the flag.
    startSession();
    EXPECT_EQ(win->file->lineCount, 0);
    // The pointers are checked as well as the count, since a count of 0 alone could hide lines
    // still held.
    EXPECT_EQ(win->file->lineTable[0].text, nullptr);
    EXPECT_EQ(win->file->lineTable[1].text, nullptr);
}

} // namespace
