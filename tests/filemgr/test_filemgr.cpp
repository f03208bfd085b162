// Tests of the file manager's screen and commands below the top-level loop: the list
// keys at the page edges, the thumb of a very long list, the counts and free bytes,
// the release date and time, names that hold shell characters, and Change Drive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/driver/editcont.h"
#include "editor/driver/velmar.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/filemgr/chgdir.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/scrfunc.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/process.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

// A fresh current directory and a fresh screen for each test.
class FileManager : public ::testing::Test {
protected:
    std::string root;
    DirectoryVisit visit;

    void SetUp() override
    {
        resetEditorState();
        root = makeTestDirectory("velmar-filemgr");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(enterDirectory(visit, root));
        directoryList.directoryMode = false;
    }
    void TearDown() override
    {
        ASSERT_TRUE(leaveDirectory(visit));
        removeTestDirectory(root);
        unsetenv("VELMAR_DRIVES");
        driveReload();
    }
    void makeFiles(int count)
    {
        for (int i = 0; i < count; i++) {
            char name[16];
            snprintf(name, sizeof name, "f%03d", i);
            std::ofstream(name) << "x";
        }
    }
};

// The list shown after reading `files` files, from the page start.
void showFiles()
{
    readDirectory(findFilesAttribute, resetListPosition);
    drawList(true);
}

TEST_F(FileManager, ListKeysAtThePageEdges)
{
    struct Case {
        int files;
        int page, selection; // where the keys start
        int key;
        int wantPage, wantSelection;
    } cases[] = {
        {42, 0, 0, scanUp, 0, 41},     // first entry: Up to the page's last
        {42, 0, 41, scanDown, 0, 0},   // last entry: Down to the page's first
        {42, 0, 35, scanRight, 0, 35}, // no slot 45
        {42, 0, 31, scanRight, 0, 41},
        {42, 0, 5, scanLeft, 0, 5},    // first column
        {42, 0, 15, scanLeft, 0, 5},
        {120, 1, 99, scanDown, 1, 50}, // the page's own first entry
        {120, 2, 100, scanUp, 2, 119},
        {120, 0, 7, scanPgUp, 2, 100}, // page 0 goes to the last page
        {120, 2, 110, scanPgDn, 0, 0},
        {120, 1, 60, scanPgDn, 2, 100},
        {50, 0, 20, scanPgDn, 0, 0},
        {51, 0, 0, scanPgUp, 1, 50},
        {51, 1, 50, scanDown, 1, 50},
        {42, 0, 3, scanHome, 0, 3},    // not a list key
    };
    int made = 0;
    for (const Case &c : cases) {
        if (c.files != made) {
            removeTestDirectory(root);
            ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
            ASSERT_EQ(chdir(root.c_str()), 0);
            makeFiles(c.files);
            made = c.files;
        }
        readDirectory(findFilesAttribute, resetListPosition);
        directoryList.listPage = c.page;
        directoryList.listSelection = c.selection;
        drawList(false);
        moveSelection(c.key);
        EXPECT_EQ(directoryList.listPage, c.wantPage) << c.files << " from " << c.selection << " key " << c.key;
        EXPECT_EQ(directoryList.listSelection, c.wantSelection) << c.files << " from " << c.selection << " key " << c.key;
        // Exactly the selected entry is drawn in the selection colour.
        int slot = c.wantSelection - c.wantPage * 50;
        EXPECT_EQ(virtCell(5 + slot % 10 - 1, 2 + 16 * (slot / 10)).attr, colours.listSelectColour);
    }
}

TEST_F(FileManager, EmptyListAndPositionsFromOutside)
{
    showFiles();
    moveSelection(scanDown);
    moveSelection(scanPgDn);
    EXPECT_EQ(directoryList.listSelection, 0);
    drawThumb();
    EXPECT_EQ(directoryList.thumbRow, 4);

    makeFiles(30);
    readDirectory(findFilesAttribute, keepListPosition);
    const int positions[][4] = {
        // page, selection given; page, selection drawn
        {9, 3, 0, 3}, {0, 75, 0, 29}, {-2, -5, 0, 0}, {1, 12, 0, 12},
    };
    for (const auto &p : positions) {
        directoryList.listPage = p[0];
        directoryList.listSelection = p[1];
        EXPECT_EQ(drawList(false), 29);
        EXPECT_EQ(directoryList.listPage, p[2]) << p[0] << "," << p[1];
        EXPECT_EQ(directoryList.listSelection, p[3]) << p[0] << "," << p[1];
    }
}

TEST(FileManagerThumb, ComputesWithoutOverflowOnAHugeList)
{
    // The thumb's product of selection and 12 passes 32 bits here.
    directoryList.listCount = 300000000;
    directoryList.listSelection = directoryList.listCount - 1;
    drawThumb();
    EXPECT_EQ(directoryList.thumbRow, 15);
    directoryList.listSelection = directoryList.listCount / 2;
    drawThumb();
    EXPECT_EQ(directoryList.thumbRow, 10);
    directoryList.listCount = 0;
    directoryList.listSelection = 0;
}

TEST_F(FileManager, CountsNounsAndFreeBytes)
{
    struct Case {
        int count;
        bool directories;
        const char *text;
    } cases[] = {
        {0, false, "0 Files"}, {1, false, "1 File"}, {2, false, "2 Files"},
        {0, true, "0 Directories"}, {1, true, "1 Directory"}, {1234, true, "1,234 Directories"},
    };
    for (const Case &c : cases) {
        directoryList.listCount = c.count;
        showDirectoryInfo(c.directories);
        EXPECT_EQ(virtRowTrimmed(24).substr(0, 19).find(c.text), 0u) << c.text;
        EXPECT_EQ(virtRowTrimmed(23), "Using " + root);
    }
    // Other tests write meanwhile: the free bytes shown are grouped and near the
    // file system's figure.
    std::string shown = virtRowTrimmed(24).substr(19);
    EXPECT_TRUE(std::regex_match(shown, std::regex("[0-9]{1,3}(,[0-9]{3})* Bytes Free"))) << shown;
    std::string digits = std::regex_replace(shown.substr(0, shown.find(' ')), std::regex(","), "");
    double freeNow = static_cast<double>(pathFreeBytes(root));
    EXPECT_NEAR(std::stod(digits), freeNow, freeNow * 0.05 + 1e8) << shown;
    directoryList.listCount = 0;

    const char *grouped[][2] = {
        {"1", "1"}, {"123", "123"}, {"1234", "1,234"}, {"123456", "123,456"},
        {"1234567", "1,234,567"}, {"1234567890", "1,234,567,890"},
        {"83998654464", "83,998,654,464"}, {"18446744073709551615", "18,446,744,073,709,551,615"},
    };
    for (const auto &g : grouped) {
        std::string digits = g[0];
        groupDigits(digits);
        EXPECT_EQ(digits, g[1]);
    }
}

// Statistics keeps every field inside the box: the name in its 15 cells before
// "File Size:", whatever its length, and the frame untouched.
TEST_F(FileManager, StatisticsCutsTheNameToItsField)
{
    struct Case {
        std::string name;
        std::string shown; // columns 16 to 30
    } cases[] = {
        {"fifteen-chars.c", "fifteen-chars.c"},
        {"sixteen-chars.cc", "sixteen-chars.\xaf"},
        {std::string(250, 'n'), std::string(14, 'n') + "\xaf"},
    };
    drawManagerScreen();
    for (const Case &c : cases) {
        std::ofstream(c.name) << "12345";
        showFiles();
        showStatistics(false);
        std::string row = virtRowText(17);
        EXPECT_EQ(row.substr(15, 16), c.shown + std::string(16 - c.shown.size(), ' ')) << c.name;
        EXPECT_EQ(row.substr(31, 13), "File Size: 5 ") << c.name;
        EXPECT_EQ(virtCell(17, 79).ch, 179) << c.name;
        EXPECT_EQ(virtCell(18, 79).ch, 179) << c.name;
        ASSERT_EQ(unlink(c.name.c_str()), 0);
    }
}

// A UTF-8 name within code page 437 shows decoded wherever a name is shown: the list,
// Statistics, "Current File:" and the title frame.
TEST_F(FileManager, Utf8NamesShowDecoded)
{
    const std::string name = "caf\xc3\xa9.txt", shown = "caf\x82.txt";
    std::ofstream(name) << "x";
    win->file->fileName = name;
    sessionDirectory = root;
    drawManagerScreen();
    EXPECT_EQ(virtRowText(4).substr(2, 12), "caf\x82     txt");
    std::string current = "Current File: " + root + "/" + shown;
    EXPECT_EQ(virtRowText(20).substr(2, current.size() + 1), current + " ");
    showStatistics(false);
    EXPECT_EQ(virtRowText(17).substr(5, 18), "Filename: " + shown);
    drawTitleFrame(2);
    EXPECT_NE(virtRowText(1).find(" " + shown + " "), std::string::npos) << virtRowText(1);

    // A path longer than the line shows its end, inside the frame.
    win->file->fileName = std::string(70, 'd') + "/" + name;
    drawManagerScreen();
    EXPECT_EQ(virtRowText(20).substr(16, 63), "..." + std::string(51, 'd') + "/" + shown);
    EXPECT_EQ(virtCell(20, 79).ch, 179);
    win->file->fileName.clear();
}

// A New File saved under a name of the user's is that file from then on: for
// "Current File:", for Re-Edit and for the next save, which proposes it.
TEST_F(FileManager, ANewFileSavedUnderAnotherNameTakesThatName)
{
    if (win->file->lineTable == nullptr)
        allocateLineTable(*win->file);
    pushKeys("made<C-F2><C-End>notes.txt<Enter>");
    runRequestedSession(sessionAskedFor(cmdNewFile));
    EXPECT_EQ(readFileBytes("notes.txt"), "made\n");
    EXPECT_EQ(win->file->fileName, "notes.txt");
    EXPECT_NE(virtRowText(20).find("Current File: " + root + "/notes.txt"), std::string::npos) << virtRowText(20);

    pushKeys("<End> again<C-F2><Enter>");
    runRequestedSession(sessionAskedFor(cmdReEdit));
    EXPECT_EQ(readFileBytes("notes.txt"), "made again\n") << "Re-Edit's save proposed the new name";
    EXPECT_FALSE(fileExists(newFileName));

    // An opened file saved under another name stays the file it was.
    pushKeys("<C-F1><C-End>copy.txt<Enter><C-F3>");
    runRequestedSession(sessionAskedFor(cmdReEdit));
    EXPECT_EQ(readFileBytes("copy.txt"), "made again\n");
    EXPECT_EQ(win->file->fileName, "notes.txt");
    EXPECT_TRUE(virtualConsole.keys.empty());
}

TEST(ReleaseDate, ParsesTheDateWord)
{
    struct Case {
        const char *text;
        int year, month, day; // year 0: invalid
        const char *after;    // the text once "-" became "/"
    } cases[] = {
        {"2-29-88", 1988, 2, 29, "2/29/88"},
        {"2-29-87", 0, 0, 0, "2/29/87"},
        {"12/31/79", 2079, 12, 31, "12/31/79"},
        {"1/1/1979", 0, 0, 0, "1/1/1979"},
        {"1/1/1980", 1980, 1, 1, "1/1/1980"},
        {"12/31/2099", 2099, 12, 31, "12/31/2099"},
        {"1/1/2100", 0, 0, 0, "1/1/2100"},
        {"04/31/90", 0, 0, 0, "04/31/90"},
        {"13/01/90", 0, 0, 0, "13/01/90"},
        {"0/10/90", 0, 0, 0, "0/10/90"},
        {"6/0/90", 0, 0, 0, "6/0/90"},
        {"/1/1/90", 0, 0, 0, "/1/1/90"},
        {"1/1/9", 0, 0, 0, "1/1/9"}, // shorter than 6
        {"010190", 0, 0, 0, "010190"},
        {"12/1990", 0, 0, 0, "12/1990"}, // no second "/"
        {" 7/ 4/76", 2076, 7, 4, " 7/ 4/76"},
    };
    for (const Case &c : cases) {
        char text[11];
        snprintf(text, sizeof text, "%s", c.text);
        int want = c.year == 0 ? -1 : (c.year - 1980) * 512 + c.month * 32 + c.day;
        EXPECT_EQ(parseDate(text), want) << c.text;
        EXPECT_STREQ(text, c.after);
    }
}

TEST(ReleaseTime, ParsesTheTimeWord)
{
    struct Case {
        const char *text;
        int word; // -1 invalid
    } cases[] = {
        {"24:00", 24 * 2048},
        {"12:30", 12 * 2048 + 30 * 32},
        {"12:30:45", 12 * 2048 + 30 * 32 + 22},
        {"01:00:00", 2048},
        {"0:05", 5 * 32},
        {"25:00", -1},
        {"-1:00", -1},
        {"12:60", -1},
        {"12:30:60", -1},
        {":30", -1},
        {"12", -1},
        {"9:", -1}, // shorter than 3
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseTime(c.text), c.word) << c.text;
}

// Names that a shell would take apart or expand, each one name for the system.
const char *const oddNames[] = {"a b", "-n", "q\"t's", "$HOME;x", "*"};

TEST_F(FileManager, TypedNamesReachTheSystemWhole)
{
    for (const char *odd : oddNames) {
        std::string name = odd;
        std::ofstream("plain") << "text";
        showFiles();
        pushKeys("<C-End>" + name + "<Enter>");
        EXPECT_TRUE(renameEntry()) << name;
        EXPECT_TRUE(fileExists(name)) << name;
        EXPECT_FALSE(fileExists("plain")) << name;

        std::string directory = name + ".d";
        pushKeys(directory + "<Enter>");
        EXPECT_TRUE(makeDirectory()) << name;
        FileInfo info;
        ASSERT_TRUE(fileGetInfo(directory, info)) << name;
        EXPECT_TRUE(info.isDirectory);

        // Copy and Move of the odd name into the new directory, the target typed.
        showFiles();
        ASSERT_EQ(directoryList.listCount, 1);
        std::string target = procQuoteForShell(directory);
        pushKeys(target + "<Enter>");
        EXPECT_TRUE(copyEntry()) << name;
        EXPECT_TRUE(fileExists(directory + "/" + name)) << name;
        removeTestDirectory(root + "/" + directory);
        ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
        pushKeys(target + "<Enter>");
        EXPECT_TRUE(moveEntry()) << name;
        EXPECT_TRUE(fileExists(directory + "/" + name)) << name;
        EXPECT_FALSE(fileExists(name)) << name;
        removeTestDirectory(root + "/" + directory);
    }
    EXPECT_EQ(lastMessageShown, -1);
}

// A failed copy keeps its message on the terminal until a key; a copy that succeeds
// waits for nothing.
TEST_F(FileManager, MoveKeepsTheFileWhenTheCopyFails)
{
    std::ofstream("keep.txt") << "text";
    showFiles();
    pushKeys("no-such-dir/<Enter>x");
    EXPECT_FALSE(moveEntry());
    EXPECT_TRUE(fileExists("keep.txt"));
    EXPECT_TRUE(virtualConsole.keys.empty()) << "the key awaited under the failed copy's message";
    EXPECT_EQ(virtualConsole.handOvers, virtualConsole.takeBacks);
    // Copy and Move run the copy with the name quoted; only the target is as typed.
    ASSERT_FALSE(virtualConsole.programs.empty());
    EXPECT_EQ(virtualConsole.programs.back().program, "cp -- 'keep.txt' no-such-dir/ >/dev/null");

    ASSERT_EQ(mkdir("sub", 0700), 0);
    pushKeys("sub<Enter>x");
    EXPECT_TRUE(copyEntry());
    EXPECT_EQ(virtualConsole.keys.size(), 1u) << "no key awaited after a copy that succeeded";
}

TEST_F(FileManager, ChDirEmptyListAndRenameOntoAnExistingName)
{
    directoryList.listCount = 0;
    directoryList.directoryMode = true;
    pushKeys("<Esc>");
    EXPECT_FALSE(changeDirectory());
    EXPECT_EQ(lastMessageShown, errNoSubDirectories);
    directoryList.directoryMode = false;

    std::ofstream("a") << "first";
    std::ofstream("b") << "second";
    showFiles();
    pushKeys("<C-End>b<Enter><Esc>");
    EXPECT_FALSE(renameEntry());
    EXPECT_EQ(lastMessageShown, errFileExists);
    std::ifstream in("b");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "second");
}

// ChDir, MkDir and Rename refused by the system each say which command failed, and
// nothing changes.
TEST_F(FileManager, RefusedDirectoryCommandsAndRenameSaySo)
{
    ASSERT_EQ(mkdir("gone", 0700), 0);
    directoryList.directoryMode = true;
    readDirectory(findDirectoriesAttribute, resetListPosition);
    ASSERT_EQ(directoryList.listCount, 2);
    directoryList.listSelection = 1;
    ASSERT_EQ(rmdir("gone"), 0); // removed after it was listed
    pushKeys("<Esc>");
    EXPECT_FALSE(changeDirectory());
    EXPECT_EQ(lastMessageShown, errCannotChangeDirectory);
    EXPECT_EQ(dirCurrent(), root);

    lastMessageShown = -1;
    pushKeys("no/such/parent<Enter><Esc>");
    EXPECT_FALSE(makeDirectory());
    EXPECT_EQ(lastMessageShown, errCannotMakeDirectory);
    directoryList.directoryMode = false;

    lastMessageShown = -1;
    std::ofstream("kept.txt") << "text";
    showFiles();
    pushKeys("<C-End>no-such-dir/kept.txt<Enter><Esc>");
    EXPECT_FALSE(renameEntry()) << "nothing to read again";
    EXPECT_EQ(lastMessageShown, errCannotRenameFile);
    EXPECT_TRUE(fileExists("kept.txt"));
    EXPECT_TRUE(virtualConsole.keys.empty()) << "each refusal was shown and acknowledged";
}

TEST_F(FileManager, ChangeDriveAnswers)
{
    std::string data = root + "/data";
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    setenv("VELMAR_DRIVES", ("D=" + data).c_str(), 1);
    driveReload();
    struct Case {
        const char *keys;
        bool selected;
        int message;
    } cases[] = {
        {"d:<Enter>", true, -1},
        {"d<Enter>", false, errInvalidDrive},
        {"q:<Enter>", false, errInvalidDrive},
        {"d:<Esc>", false, -1},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(chdir(root.c_str()), 0);
        lastMessageShown = -1;
        pushKeys(std::string(c.keys) + (c.message >= 0 ? "<Esc>" : ""));
        EXPECT_EQ(changeDrive(), c.selected) << c.keys;
        EXPECT_EQ(lastMessageShown, c.message) << c.keys;
        EXPECT_EQ(dirCurrent(), c.selected ? data : root) << c.keys;
    }
    // The labels: C: first, then D:; a click on D:'s letter picks it.
    ASSERT_EQ(chdir(root.c_str()), 0);
    mouseState.enabled = true;
    openMouse(true);
    virtPushMouse(mouseLeftDown, 15 - 1, 12 - 1);
    EXPECT_TRUE(changeDrive());
    EXPECT_EQ(dirCurrent(), data);
    EXPECT_STREQ(driveLabel(0).label, "C:");
    EXPECT_STREQ(driveLabel(1).label, "D:");
    // A click beside the labels is the Esc of the field: nothing changes.
    ASSERT_EQ(chdir(root.c_str()), 0);
    virtPushMouse(mouseLeftDown, 15 - 1, 40 - 1);
    EXPECT_FALSE(changeDrive());
    EXPECT_EQ(dirCurrent(), root);
    closeMouse();
    mouseState.enabled = false;
}

} // namespace
