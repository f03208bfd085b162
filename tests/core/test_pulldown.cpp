// The pull-down menus: every pull-down's box under its title, its hot letters
// choosing what Enter on the item chooses, the cells it covered given back; the
// file manager's reader with the commands and titles it reports; the Find pull-down in
// and out of build-error mode; the mouse mode on scripted pointer events; the bar
// given back after moving from title to title.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "editor/core/kbdmou.h"
#include "editor/core/pntrfunc.h"
#include "editor/driver/velmar.h"
#include "editor/core/video.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/menucont.h"
#include "editor/filemgr/scrfunc.h"
#include "editor/ui/pulldown.h"
#include "platform/cellbuffer.h"
#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"

namespace {

bool sameCells(const CellBuffer &a, const CellBuffer &b, int firstRow)
{
    for (int row = firstRow; row < screenRows; row++)
        if (memcmp(a.cells[row], b.cells[row], sizeof a.cells[row]) != 0)
            return false;
    return true;
}

struct PullDowns : ::testing::Test {
    void SetUp() override
    {
        resetEditorState();
        mouseState.enabled = true;
    }
    void TearDown() override
    {
        buildErrorMode = false;
        programExit = false;
        flushMouse();
    }
    // A screen of text in changing colours under the bar of the set, so that any
    // cell a pull-down does not give back shows.
    void fillScreen(MenuSet set)
    {
        for (int row = 2; row <= screenRows; row++) {
            std::string text;
            for (int column = 1; column <= screenColumns; column++)
                text += static_cast<char>('a' + (row * 7 + column) % 26);
            writeText(text.c_str(), static_cast<unsigned char>(0x10 + row), row, 1);
        }
        drawMenuBar(set);
    }
    // A mouse event at a 1-based screen position.
    void mouse(int kind, int row, int column) { virtPushMouse(kind, row - 1, column - 1); }
    Cell cellAt(int row, int column) { return virtCell(row - 1, column - 1); }
};

const char *setName(MenuSet set)
{
    return set == editorMenus ? "editor" : "file manager";
}

// A pull-down's result as text, for comparing and for the failure message.
std::string describe(PullDownResult result)
{
    return "exit " + std::to_string(result.exit) + ", command " + std::to_string(result.command);
}
PullDownResult item(Command command)
{
    return PullDownResult{itemChosen, command};
}
PullDownResult left(PullDownExit exit)
{
    return PullDownResult{exit, noCommand};
}

// ---- keyboard ---------------------------------------------------------------------

TEST_F(PullDowns, EachBoxStandsUnderItsTitleAndItsHotLettersChooseAsEnterDoes)
{
    struct Case {
        MenuSet set;
        int title, k, n;
    } cases[] = {
        {editorMenus, 0, 15, 7}, {editorMenus, 1, 17, 4}, {editorMenus, 2, 15, 2},
        {editorMenus, 3, 9, 7},  {editorMenus, 4, 14, 4}, {editorMenus, 5, 14, 8},
        {editorMenus, 6, 10, 3}, {editorMenus, 7, 15, 8}, {editorMenus, 8, 14, 7},
        {editorMenus, 9, 8, 4},  {managerMenus, 0, 13, 11}, {managerMenus, 1, 10, 2},
        {managerMenus, 2, 13, 3}, {managerMenus, 3, 17, 6}, {managerMenus, 4, 13, 2},
    };
    buildErrorMode = true; // the Find pull-down shows all four items
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(setName(c.set)) + " title " + std::to_string(c.title));
        fillScreen(c.set);
        CellBuffer before = screenBuffer;
        const MenuTitle &title = (c.set == editorMenus ? editorTitles : managerTitles)[c.title];
        int left = title.firstColumn, right = left + c.k, bottom = c.n + 3;
        ASSERT_EQ(openPullDown(c.title, c.set), c.n);
        EXPECT_EQ(activeMenu, title.hotScan);
        EXPECT_EQ(cellAt(2, left).ch, 216);
        EXPECT_EQ(cellAt(2, title.lastColumn).ch, 207);
        EXPECT_EQ(cellAt(2, right).ch, 209);
        EXPECT_EQ(cellAt(bottom, left).ch, 212);
        EXPECT_EQ(cellAt(bottom, right).ch, 190);
        EXPECT_EQ(cellAt(bottom, right + 1).ch, before.cells[bottom - 1][right].ch) << "nothing right of the box";
        // The one hot-coloured cell of each item row.
        std::string hotLetters;
        for (int i = 0; i < c.n; i++) {
            int hot = 0;
            for (int column = left + 1; column < right; column++)
                if (cellAt(3 + i, column).attr == colours.menuHotColour)
                    hot = hot == 0 ? column : -1;
            ASSERT_GT(hot, 0) << "item " << i << " has one hot letter";
            hotLetters += static_cast<char>(tolower(cellAt(3 + i, hot).ch));
        }
        closePullDown();
        EXPECT_TRUE(sameCells(before, screenBuffer, 0)) << "the covered cells come back";

        for (int i = 0; i < c.n; i++) {
            pushKeys(i == 0 ? "<Enter>" : "<Down*" + std::to_string(i) + "><Enter>");
            PullDownResult byEnter = runPullDown(c.title, keyboardSelection, c.set);
            EXPECT_EQ(byEnter.exit, itemChosen) << "item " << i;
            pushKeys(std::string("<A-") + hotLetters[i] + ">");
            EXPECT_EQ(describe(runPullDown(c.title, keyboardSelection, c.set)), describe(byEnter)) << "item " << i;
        }
        EXPECT_TRUE(sameCells(before, screenBuffer, 0));
    }
}

TEST_F(PullDowns, UpAndDownWrapAndOtherKeysAreIgnored)
{
    fillScreen(editorMenus);
    struct Case {
        const char *keys;
        PullDownResult result;
    } cases[] = {
        {"<Up><Enter>", item(cmdJoin)},                // Line: from Insert to Join
        {"<Up><Down><Enter>", item(cmdLineInsert)},    // and back to Insert
        {"d<Home><F1><A-z><Enter>", item(cmdLineInsert)}, // a plain letter, keys and an Alt letter no item has
        {"<Down*9><Enter>", item(cmdInsertLines)},     // past Join to Insert, then Insert Lines
        {"<Right>", left(movedRight)},
        {"<Left>", left(movedLeft)},
        {"<Esc>", left(menuEscaped)},
    };
    for (const Case &c : cases) {
        pushKeys(c.keys);
        EXPECT_EQ(describe(runPullDown(7, keyboardSelection, editorMenus)), describe(c.result)) << c.keys;
        EXPECT_TRUE(virtualConsole.keys.empty()) << c.keys;
    }
}

TEST_F(PullDowns, FindShowsTheErrorStepsOnlyInBuildErrorMode)
{
    struct Case {
        bool buildErrors;
        const char *keys;
        PullDownResult result;
    } cases[] = {
        {true, "<A-n>", item(cmdNextError)},
        {true, "<Up><Enter>", item(cmdNextError)},
        {true, "<A-p>", item(cmdPreviousError)},
        {false, "<A-n><A-p>", left(menuEscaped)},
        {false, "<Up><Enter>", item(cmdFind)}, // the last of two items
    };
    for (const Case &c : cases) {
        buildErrorMode = c.buildErrors;
        fillScreen(editorMenus);
        CellBuffer before = screenBuffer;
        pushKeys(std::string(c.keys) + "<Esc>"); // an Esc left over ends an item not chosen
        EXPECT_EQ(describe(runPullDown(1, keyboardSelection, editorMenus)), describe(c.result)) << c.keys;
        EXPECT_TRUE(sameCells(before, screenBuffer, 0)) << c.keys;
        virtualConsole.keys.clear();
    }
}

TEST_F(PullDowns, TheBarComesBackAfterMovingFromTitleToTitle)
{
    fillScreen(editorMenus);
    CellBuffer before = screenBuffer;
    Command chosen = cmdFind;
    pushKeys("<Right*3><Left><Right*12><Esc>");
    EXPECT_TRUE(openMenuBar(scanF, editorMenus, chosen));
    EXPECT_EQ(chosen, noCommand);
    EXPECT_EQ(activeMenu, scanS) << "Block, Format, then twelve titles on over the ten: Sort";
    EXPECT_TRUE(sameCells(before, screenBuffer, 0));

    // A letter no title reaches from the keyboard (" Help ") leaves the bar closed.
    chosen = cmdFind;
    pushKeys("x");
    EXPECT_FALSE(openMenuBar(scanH, editorMenus, chosen));
    EXPECT_EQ(chosen, cmdFind);
    EXPECT_EQ(virtualConsole.keys.size(), 1u) << "no key was read";
    EXPECT_TRUE(sameCells(before, screenBuffer, 0));
    virtualConsole.keys.clear();
}

// ---- the file manager's reader ---------------------------------------------------------

TEST_F(PullDowns, TheManagerReaderGivesTheItemsCodeAndItsTitle)
{
    struct Case {
        const char *keys;
        Command command;
        int menu;
        bool exits;
    } cases[] = {
        {"<A-f><A-s>", cmdStatistics, scanF, false},
        {"<A-f><Down*3><Enter>", cmdStatistics, scanF, false},
        {"<A-r><A-o>", cmdOsCommand, scanR, false},
        {"<A-r><Down><Enter>", cmdOsCommand, scanR, false},
        {"<F10><Left><Enter>", cmdPrintFile, scanP, false},    // Print "File", left of File
        {"<A-p><Right><Up><Enter>", cmdQuit, scanF, false},     // File "Exit", right of Print
        {"<A-e><Right><A-s>", cmdShell, scanR, false},          // Run "OS/2 Shell"
        {"<A-e><Esc>", cmdEraseNoChoice, scanE, false},         // Erase left without a choice
        {"<A-d><Esc>", cmdShowDirectory, scanD, false},         // Directory left without a choice
        {"<A-q>", noCommand, scanQ, false},  // no title: no pull-down's command
        {"x<Enter><F1>", noCommand, 0, false}, // letters and Enter are read past, F1 follows no pull-down
        {"<Down><PgDn><F2>", noCommand, 0, false}, // so are the list keys
        {"<Esc>", noCommand, 0, true},
    };
    for (const Case &c : cases) {
        fillScreen(managerMenus);
        directoryList.listCount = 0;
        drawThumb(); // the reader draws the list's thumb before each key
        CellBuffer before = screenBuffer;
        activeMenu = 0;
        programExit = false;
        pushKeys(c.keys);
        EXPECT_EQ(readManagerCommand(), c.command) << c.keys;
        EXPECT_EQ(activeMenu, c.menu) << c.keys;
        EXPECT_EQ(programExit, c.exits) << c.keys;
        EXPECT_TRUE(virtualConsole.keys.empty()) << c.keys;
        EXPECT_TRUE(sameCells(before, screenBuffer, 0)) << c.keys;
    }
}

// A key after a pull-down is that pull-down left without a choice, whatever its scan
// code: the 7 key (scan code 8) once ran File > Statistics.
TEST_F(PullDowns, AKeyAfterAPullDownIsNeverOneOfItsItems)
{
    struct Case {
        int menu;
        const char *keys;
        Command command;
    } cases[] = {
        {scanF, "7", cmdFileNoChoice}, {scanF, "<F1>", cmdFileNoChoice}, {scanD, "<F1>", cmdShowDirectory},
        {scanE, "<Del>", cmdEraseNoChoice}, {scanR, "7", noCommand},
    };
    for (const Case &c : cases) {
        fillScreen(managerMenus);
        activeMenu = c.menu;
        pushKeys(c.keys);
        EXPECT_EQ(readManagerCommand(), c.command) << c.keys << " after " << c.menu;
        EXPECT_EQ(activeMenu, c.menu) << c.keys;
    }
}

// ---- mouse mode --------------------------------------------------------------------

TEST_F(PullDowns, TheMouseChoosesByWhereTheButtonsAreReleased)
{
    struct Event {
        int kind, row, column;
    };
    struct Case {
        const char *what;
        Event events[4];
        int count;
        const char *keys;
        PullDownResult result;
    } cases[] = {
        {"held from the title down to Get, released there",
         {{mouseLeftDown, 4, 6}, {mouseLeftDown, 5, 6}, {mouseRelease, 5, 6}}, 3, "", item(cmdGet)},
        {"released on the title, then a click on Put",
         {{mouseRelease, 1, 4}, {mouseLeftDown, 6, 8}, {mouseRelease, 6, 8}}, 3, "", item(cmdPut)},
        {"a click on an item's row right of the box", {{mouseRelease, 1, 4}, {mouseLeftDown, 6, 17}, {mouseRelease, 6, 17}},
         3, "", left(nothingChosen)},
        {"released away from the items and the bar", {{mouseLeftDown, 5, 6}, {mouseRelease, 15, 40}}, 2, "",
         left(nothingChosen)},
        {"dragged onto the Block title", {{mouseLeftDown, 1, 24}}, 1, "", left(menuEscaped)},
        {"a second click on the open title", {{mouseRelease, 1, 4}, {mouseLeftDown, 1, 5}, {mouseRelease, 1, 5}}, 3,
         "", left(nothingChosen)},
        {"released on the title, then Esc", {{mouseRelease, 1, 4}}, 1, "<Esc>", left(nothingChosen)},
    };
    for (const Case &c : cases) {
        fillScreen(editorMenus);
        CellBuffer before = screenBuffer;
        // The press on the title that opens the pull-down has been read already.
        mouse(mouseLeftDown, 1, 4);
        ASSERT_TRUE(pollMouseButton());
        for (int i = 0; i < c.count; i++)
            mouse(c.events[i].kind, c.events[i].row, c.events[i].column);
        pushKeys(c.keys);
        EXPECT_EQ(describe(runPullDown(0, mouseSelection, editorMenus)), describe(c.result)) << c.what;
        EXPECT_TRUE(virtualConsole.mouseEvents.empty()) << c.what;
        EXPECT_TRUE(virtualConsole.keys.empty()) << c.what;
        EXPECT_TRUE(sameCells(before, screenBuffer, 1)) << c.what << ": rows 2 to 25 come back";
        flushMouse();
    }
}

} // namespace
