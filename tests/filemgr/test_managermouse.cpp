// Tests of the file manager's mouse with scripted mouse events on the virtual clock:
// the double-click window and what a double click opens, the name slots and the gaps
// between them, the thumb dragged to the top and the bottom, the arrows' repeat, the
// menu bar and the wheel.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/driver/velmar.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/scrfunc.h"
#include "editor/ui/mouedit.h"
#include "editor/ui/pulldown.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

// A fresh directory, the manager screen and the mouse in use with no click before.
class ManagerMouse : public ::testing::Test {
protected:
    std::string root;
    DirectoryVisit visit;

    void SetUp() override
    {
        resetEditorState();
        virtualConsole.runRealPrograms = false;
        root = makeTestDirectory("velmar-mouse");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(enterDirectory(visit, root));
        directoryList.directoryMode = false;
        mouseState.enabled = true;
        mouseState.lastClickTime = 0;
        mouseState.thisClickTime = 0;
        mouseState.buttonHeld = false;
    }
    void TearDown() override
    {
        mouseState.enabled = false;
        directoryList.directoryMode = false;
        ASSERT_TRUE(leaveDirectory(visit));
        removeTestDirectory(root);
    }
    // `count` files f000, f001, ... listed from the first page, the thumb drawn.
    void listFiles(int count)
    {
        for (int i = 0; i < count; i++) {
            char name[16];
            snprintf(name, sizeof name, "f%03d", i);
            std::ofstream(name) << "x";
        }
        readDirectory(findFilesAttribute, resetListPosition);
        drawList(true);
        drawThumb();
    }
    void select(int selection)
    {
        directoryList.listSelection = selection;
        directoryList.listPage = selection / pageSize;
        drawList(false);
        drawThumb();
    }
};

// A press and its release at a 1-based screen position, both at time `at`.
void pushClick(int row, int column, uint32_t at, int button = mouseLeftDown)
{
    virtPushMouseEvent(MouseEvent{button, row - 1, column - 1, at});
    virtPushMouseEvent(MouseEvent{mouseRelease, row - 1, column - 1, at + 80});
}

// Lets the manager's handler read every queued event; the last key or command it
// handed back.
CommandInput runMouse()
{
    CommandInput last{noCommand, KeyEvent{0, 0}};
    while (!virtualConsole.mouseEvents.empty()) {
        CommandInput input{noCommand, KeyEvent{0, 0}};
        handleManagerMouse(input);
        if (input.command != noCommand || input.key.scanCode != 0 || input.key.charCode != 0)
            last = input;
    }
    return last;
}

TEST_F(ManagerMouse, DoubleClickWindowOnTheSelectedDirectory)
{
    // Slot 1 (row 6, column 3) is "alpha"; a double click enters it.
    struct Case {
        const char *what;
        int selection;    // selected before the clicks
        int firstRow;     // row of the first click at column 3 (0: none)
        uint32_t gap;     // from the first click's release to the second press
        int secondButton;
        bool entered;
    } cases[] = {
        {"second press 420 ms after the release", 0, 6, 420, mouseLeftDown, true},
        {"second press 500 ms after the release", 0, 6, 500, mouseLeftDown, false},
        {"one press only, on the selected entry", 1, 0, 0, mouseLeftDown, false},
        {"first click outside the list", 1, 2, 100, mouseLeftDown, false},
        {"first click on another entry", 0, 7, 100, mouseLeftDown, false},
        {"second press with the right button", 0, 6, 100, mouseRightDown, false},
    };
    ASSERT_EQ(dirMake("alpha"), fileOk);
    ASSERT_EQ(dirMake("beta"), fileOk);
    for (const Case &c : cases) {
        ASSERT_TRUE(dirChange(root)) << c.what;
        directoryList.directoryMode = true;
        readDirectory(findDirectoriesAttribute, resetListPosition);
        ASSERT_EQ(entryName(1), "alpha");
        select(c.selection);
        mouseState.lastClickTime = 0;
        mouseState.thisClickTime = 0;
        pushClick(2, 40, 0); // a press outside the list: no entry pressed before
        uint32_t release = 300;
        if (c.firstRow != 0)
            pushClick(c.firstRow, 3, release - 80);
        pushClick(6, 3, release + c.gap, c.secondButton);
        runMouse();
        EXPECT_EQ(dirCurrent() == root + "/alpha", c.entered) << c.what << ": in " << dirCurrent();
        if (!c.entered) {
            EXPECT_EQ(directoryList.listSelection, 1) << c.what;
        }
    }
}

TEST_F(ManagerMouse, DoubleClickRunsAProgramAtOnceAndEditsAFile)
{
    if (win->file->lineTable == nullptr)
        allocateLineTable(*win->file);
    std::ofstream("TOOL.EXE") << "";
    std::ofstream("notes.txt") << "hello\n";
    std::ofstream("site.com.txt") << "a page\n";
    listFiles(0);
    ASSERT_EQ(entryName(0), "TOOL.EXE");
    ASSERT_EQ(entryName(2), "site.com.txt");
    pushClick(5, 3, 1000);
    pushClick(5, 3, 1200);
    virtPushKey(scanEnter, charEnter); // "Hit any key to continue..."
    runMouse();
    ASSERT_EQ(virtualConsole.programs.size(), 1u);
    EXPECT_EQ(virtualConsole.programs[0].arguments, "") << "no parameters asked";

    // A file to edit is handed back as File > Edit, for the top-level loop to edit.
    pushClick(6, 3, 3000);
    pushClick(6, 3, 3300);
    pushKeys("<C-F3>"); // leave the editor
    CommandInput handed = runMouse();
    EXPECT_EQ(handed.command, cmdEdit);
    EXPECT_EQ(activeMenu, scanF);
    runRequestedSession(sessionAskedFor(handed.command));
    EXPECT_NE(virtRowText(20).find("Current File: " + root + "/notes.txt"), std::string::npos) << virtRowText(20);
    EXPECT_NE(virtRowText(0).find("File"), std::string::npos) << "the manager's bar drawn again";

    // ".com" before the extension makes no program: the file is edited.
    pushClick(7, 3, 5000);
    pushClick(7, 3, 5300);
    pushKeys("<C-F3>");
    runRequestedSession(sessionAskedFor(runMouse().command));
    EXPECT_EQ(virtualConsole.programs.size(), 1u) << "nothing more was run";
    EXPECT_NE(virtRowText(20).find("Current File: " + root + "/site.com.txt"), std::string::npos) << virtRowText(20);
}

TEST_F(ManagerMouse, NameSlotsAndTheGapsBetweenThem)
{
    struct Case {
        int row, column;
        int selection; // after the click (from selection 20)
    } cases[] = {
        {5, 3, 0},   {14, 3, 9},   {5, 14, 0},  // the name columns of slot 0 end at 14
        {5, 15, 20}, {5, 18, 20},               // the gap
        {5, 19, 10}, {6, 78, 41},                // slot 41: the last column of the area
        {7, 78, 20},                             // slot 42: past the last entry
        {4, 3, 20},  {15, 3, 20}, {5, 2, 20}, {5, 79, 20},
    };
    listFiles(42);
    for (const Case &c : cases) {
        select(20);
        pushClick(c.row, c.column, virtualConsole.clock + 5000);
        runMouse();
        EXPECT_EQ(directoryList.listSelection, c.selection) << "row " << c.row << ", column " << c.column;
    }
}

// At 132 x 43 the list has 28 name rows in 8 slot columns (columns 3 to 126) and its
// bar stands in column 132, the thumb's rows 4 to 33.
TEST_F(ManagerMouse, AtALargerSizeTheSlotsAndTheBarFollowTheLayout)
{
    virtSetSize(43, 132);
    takeScreenLayout();
    layOutList();
    ASSERT_EQ(pageSize, 224);
    struct Case {
        int row, column;
        int selection; // after the click (from selection 20)
    } cases[] = {
        {5, 3, 0}, {32, 3, 27}, {5, 19, 28}, {5, 115, 196}, {6, 126, 197}, // slots
        {33, 3, 20}, {6, 127, 20}, {5, 15, 20},                              // outside, gap
    };
    listFiles(200);
    for (const Case &c : cases) {
        select(20);
        pushClick(c.row, c.column, virtualConsole.clock + 5000);
        runMouse();
        EXPECT_EQ(directoryList.listSelection, c.selection) << "row " << c.row << ", column " << c.column;
    }
    select(10);
    int thumb = directoryList.thumbRow;
    virtPushMouse(mouseLeftDown, thumb - 1, 131);
    virtPushMouse(mouseLeftDown, 32, 131); // held, moved to row 33, the track's last
    virtPushMouse(mouseRelease, 32, 131);
    runMouse();
    EXPECT_EQ(directoryList.listSelection, 199) << "the thumb dropped on the track's last row";
    EXPECT_EQ(virtCell(directoryList.thumbRow - 1, 131).ch, 178) << "thumb drawn in the last column";
}

TEST_F(ManagerMouse, ThumbDraggedInTheBar)
{
    struct Case {
        const char *what;
        int files, from;     // list size and selection at the press
        int dropRow, dropColumn;
        int selection, page; // afterwards
    } cases[] = {
        {"to the top", 100, 60, 4, 80, 0, 0},
        {"to the bottom", 100, 10, 15, 80, 99, 1},
        {"to the middle", 100, 10, 10, 80, 50, 1},
        {"dropped outside the bar", 100, 10, 10, 70, 10, 0},
        {"clicked without moving", 100, 60, 11, 80, 60, 1},
        {"an empty list", 0, 0, 15, 80, 0, 0},
    };
    for (const Case &c : cases) {
        clearScreen();
        for (int i = 0; i < 100; i++)
            std::remove(("f" + std::string(i < 10 ? "00" : "0") + std::to_string(i)).c_str());
        listFiles(c.files);
        if (c.files > 0)
            select(c.from);
        int thumb = directoryList.thumbRow;
        virtPushMouse(mouseLeftDown, thumb - 1, 79);
        virtPushMouse(mouseLeftDown, c.dropRow - 1, c.dropColumn - 1); // held, moved
        virtPushMouse(mouseRelease, c.dropRow - 1, c.dropColumn - 1);
        runMouse();
        EXPECT_EQ(directoryList.listSelection, c.selection) << c.what;
        EXPECT_EQ(directoryList.listPage, c.page) << c.what;
        EXPECT_EQ(virtCell(directoryList.thumbRow - 1, 79).ch, 178) << c.what << ": thumb drawn again";
    }
}

TEST_F(ManagerMouse, ArrowsRepeatEvery250MsAndTheBarPages)
{
    listFiles(42);
    select(5);
    virtPushMouse(mouseLeftDown, 15, 79); // down arrow, held for two more reads
    virtPushMouse(mouseLeftDown, 15, 79);
    virtPushMouse(mouseLeftDown, 15, 79);
    virtPushMouse(mouseRelease, 15, 79);
    uint32_t start = virtualConsole.clock;
    runMouse();
    EXPECT_EQ(directoryList.listSelection, 8) << "one Down a read while held";
    EXPECT_EQ(virtualConsole.clock - start, 3 * 250u);

    virtPushMouse(mouseRightDown, 2, 79); // up arrow, right button, let go at once
    virtPushMouse(mouseRelease, 2, 79);
    runMouse();
    EXPECT_EQ(directoryList.listSelection, 7);

    int thumb = directoryList.thumbRow; // row 6
    pushClick(thumb - 1, 80, virtualConsole.clock);
    EXPECT_EQ(runMouse().key.scanCode, scanPgUp);
    pushClick(15, 80, virtualConsole.clock);
    EXPECT_EQ(runMouse().key.scanCode, scanPgDn);
}

TEST_F(ManagerMouse, MenuBarOpensByMouseAndFollowsADrag)
{
    listFiles(3);
    // Press on " Erase ", drag down to "Backups", let go there.
    virtPushMouse(mouseLeftDown, 0, 10);
    virtPushMouse(mouseLeftDown, 3, 10);
    virtPushMouse(mouseRelease, 3, 10);
    CommandInput event = runMouse();
    EXPECT_EQ(event.command, cmdEraseBackups);
    EXPECT_EQ(activeMenu, scanE);
    // Press on " File ", drag along the bar to " Directory ", down to "ChDir".
    virtPushMouse(mouseLeftDown, 0, 3);
    virtPushMouse(mouseLeftDown, 0, 22);
    virtPushMouse(mouseLeftDown, 2, 22);
    virtPushMouse(mouseRelease, 2, 22);
    event = runMouse();
    EXPECT_EQ(event.command, cmdChangeDirectory);
    EXPECT_EQ(activeMenu, scanD);
    EXPECT_EQ(virtCell(0, 19).ch, ' ') << "the bar drawn normally again";
}

TEST_F(ManagerMouse, WheelMovesThreeEntriesNeverPastTheList)
{
    struct Case {
        int from, kind, selection, page;
    } cases[] = {
        {0, mouseWheelDown, 3, 0},  {48, mouseWheelDown, 51, 1}, // onto the next page
        {98, mouseWheelDown, 99, 1}, {99, mouseWheelDown, 99, 1}, // the last entry
        {51, mouseWheelUp, 48, 0},  {1, mouseWheelUp, 0, 0},
    };
    listFiles(100);
    for (const Case &c : cases) {
        select(c.from);
        virtPushMouse(c.kind, 10, 40);
        runMouse();
        EXPECT_EQ(directoryList.listSelection, c.selection) << "from " << c.from;
        EXPECT_EQ(directoryList.listPage, c.page) << "from " << c.from;
    }
}

} // namespace
