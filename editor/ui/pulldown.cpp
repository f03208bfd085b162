// pulldown: the pull-down menu engine: the menu bars and their pull-downs, keyboard
// and mouse selection, and the history lists.
#include "editor/ui/pulldown.h"

#include <cstring>
#include <iterator>

#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/ui/procpull.h"
#include "platform/keycodes.h"

constexpr MenuTitle editorTitles[] = {
    {scanF, 1, 2, 7, " File "},
    {scanI, 2, 8, 13, " Find "},
    {scanO, 2, 14, 21, " Format "},
    {scanB, 1, 22, 28, " Block "},
    {scanS, 1, 29, 34, " Sort "},
    {scanE, 1, 35, 40, " Edit "},
    {scanM, 1, 41, 47, " Modes "},
    {scanL, 1, 48, 53, " Line "},
    {scanK, 1, 54, 58, " Key "},
    {scanW, 1, 59, 66, " Window "},
    {scanH, 1, 67, 72, " Help "},
};

constexpr MenuTitle managerTitles[] = {
    {scanF, 1, 2, 7, " File "},
    {scanE, 1, 8, 14, " Erase "},
    {scanR, 1, 15, 19, " Run "},
    {scanD, 1, 20, 30, " Directory "},
    {scanP, 1, 31, 37, " Print "},
};

namespace {

// Each item names its command in the command table.
constexpr MenuItem editorFileItems[] = {
    {1, scanS, cmdSave, "Save"},
    {8, scanE, cmdSaveAndExit, "Save & Exit"},
    {1, scanG, cmdGet, "Get"},
    {1, scanP, cmdPut, "Put"},
    {2, scanR, cmdProfileGet, "Profile Get"},
    {3, scanO, cmdProfileSave, "Profile Save"},
    {2, scanX, cmdExit, "Exit"},
};
// The last two are shown only in build-error mode.
constexpr MenuItem editorFindItems[] = {
    {8, scanR, cmdFindReplace, "Find & Replace"},
    {1, scanF, cmdFind, "Find"},
    {1, scanP, cmdPreviousError, "Previous Error"},
    {1, scanN, cmdNextError, "Next Error"},
};
constexpr MenuItem editorFormatItems[] = {
    {1, scanT, cmdTabStops, "Tab Stops"},
    {1, scanR, cmdRightMargin, "Right Margin"},
};
// Start and End are both F8: the F8 command itself marks the start or the end.
constexpr MenuItem editorBlockItems[] = {
    {1, scanS, cmdBlockMark, "Start"},
    {1, scanE, cmdBlockMark, "End"},
    {1, scanI, cmdBlockInfo, "Info"},
    {1, scanC, cmdBlockCopy, "Copy"},
    {2, scanL, cmdBlockClear, "Clear"},
    {1, scanM, cmdBlockMove, "Move"},
    {1, scanD, cmdBlockDelete, "Delete"},
};
// The zone labels are rewritten with the zone's columns before the pull-down opens.
constexpr MenuItem editorSortItems[] = {
    {1, scanS, cmdSortStart, sortLabels.start},
    {2, scanT, cmdSortStop, sortLabels.stop},
    {1, scanD, cmdSortDirection, "Direction"},
    {1, scanG, cmdSort, "Go!"},
};
constexpr MenuItem editorEditItems[] = {
    {8, scanE, cmdDeleteToEnd, "Delete End"},
    {1, scanU, cmdUndelete, "Undelete"},
    {8, scanW, cmdDeleteWord, "Delete Word"},
    {2, scanO, cmdPasteCopy, "Copy"},
    {1, scanC, cmdPasteCut, "Cut"},
    {1, scanP, cmdPaste, "Paste"},
    {2, scanN, cmdUndo, "Undo"},
    {1, scanR, cmdRedo, "Redo"},
};
constexpr MenuItem editorModesItems[] = {
    {1, scanE, cmdExpand, "Expand"},
    {1, scanS, cmdSound, "Sound"},
    {1, scanV, cmdVerify, "Verify"},
};
constexpr MenuItem editorLineItems[] = {
    {1, scanI, cmdLineInsert, "Insert"},
    {5, scanR, cmdInsertLines, "Insert Lines"},
    {1, scanD, cmdLineDuplicate, "Duplicate"},
    {1, scanG, cmdGoto, "Goto"},
    {5, scanT, cmdLineDelete, "Delete"},
    {10, scanN, cmdDeleteLines, "Delete Lines"},
    {1, scanS, cmdLineSplit, "Split"},
    {1, scanJ, cmdJoin, "Join"},
};
constexpr MenuItem editorKeyItems[] = {
    {1, scanA, cmdAlternate, "Alternate"},
    {1, scanE, cmdEraseSpan, "Erase"},
    {1, scanI, cmdInsertMode, "Insert"},
    {1, scanD, cmdDeleteCharacter, "Delete"},
    {2, scanO, cmdSpanCopy, "Copy"},
    {6, scanC, cmdSwapCase, "Swap Case"},
    {6, scanL, cmdSwapLetter, "Swap Letter"},
};
constexpr MenuItem editorWindowItems[] = {
    {1, scanO, cmdWindowOpen, "Open"},
    {1, scanC, cmdWindowClose, "Close"},
    {1, scanS, cmdWindowSplit, "Split"},
    {1, scanJ, cmdWindowJump, "Jump"},
};

constexpr MenuItem managerFileItems[] = {
    {1, scanE, cmdEdit, "Edit"},
    {5, scanD, cmdReEdit, "Re-Edit"},
    {1, scanN, cmdNewFile, "New File"},
    {1, scanS, cmdStatistics, "Statistics"},
    {1, scanT, cmdTouch, "Touch"},
    {2, scanU, cmdCutTime, "Cut Time"},
    {3, scanO, cmdXCopy, "XCopy"},
    {1, scanC, cmdCopyFile, "Copy"},
    {1, scanM, cmdMoveFile, "Move"},
    {1, scanR, cmdRename, "Rename"},
    {2, scanX, cmdQuit, "Exit"},
};
constexpr MenuItem managerEraseItems[] = {
    {1, scanF, cmdEraseFile, "File"},
    {1, scanB, cmdEraseBackups, "Backups"},
};
constexpr MenuItem managerRunItems[] = {
    {1, scanP, cmdRunProgram, "Program"},
    {1, scanO, cmdOsCommand, "OS Command"},
    {6, scanS, cmdShell, "OS/2 Shell"},
};
constexpr MenuItem managerDirectoryItems[] = {
    {1, scanC, cmdChangeDirectory, "ChDir"},
    {1, scanR, cmdRemoveDirectory, "RmDir"},
    {1, scanM, cmdMakeDirectory, "MkDir"},
    {8, scanD, cmdChangeDrive, "Change Drive"},
    {1, scanS, cmdShowDirectory, "Show Directory"},
    {6, scanF, cmdShowFileArea, "Show File Area"},
};
constexpr MenuItem managerPrintItems[] = {
    {1, scanF, cmdPrintFile, "File"},
    {1, scanT, cmdTopOfForm, "Top of Form"},
};

} // namespace

// The widths are the boxes' own; their item counts are their tables'.
constexpr PullDown editorPullDowns[] = {
    {editorFileItems, 15, std::size(editorFileItems)},
    {editorFindItems, 17, std::size(editorFindItems)},
    {editorFormatItems, 15, std::size(editorFormatItems)},
    {editorBlockItems, 9, std::size(editorBlockItems)},
    {editorSortItems, 14, std::size(editorSortItems)},
    {editorEditItems, 14, std::size(editorEditItems)},
    {editorModesItems, 10, std::size(editorModesItems)},
    {editorLineItems, 15, std::size(editorLineItems)},
    {editorKeyItems, 14, std::size(editorKeyItems)},
    {editorWindowItems, 8, std::size(editorWindowItems)},
    {nullptr, 0, 0}, // " Help " opens the help viewer (mouse only)
};

constexpr PullDown managerPullDowns[] = {
    {managerFileItems, 13, std::size(managerFileItems)},
    {managerEraseItems, 10, std::size(managerEraseItems)},
    {managerRunItems, 13, std::size(managerRunItems)},
    {managerDirectoryItems, 17, std::size(managerDirectoryItems)},
    {managerPrintItems, 13, std::size(managerPrintItems)},
};

namespace {

constexpr int labelLength(const char *label)
{
    int n = 0;
    while (label[n] != '\0')
        n++;
    return n;
}

// Each title's label fills its columns, the titles stand side by side from column 2,
// and the hot letter lies within the label's word.
constexpr bool titlesFit(const MenuTitle *titles, int count)
{
    for (int i = 0; i < count; i++) {
        const MenuTitle &title = titles[i];
        if (title.label == nullptr)
            return false; // a title missing from the table
        int first = i == 0 ? 2 : titles[i - 1].lastColumn + 1;
        int length = labelLength(title.label);
        if (title.firstColumn != first || title.lastColumn != first + length - 1 || title.hotOffset < 1 ||
            title.hotOffset > length - 2)
            return false;
    }
    return true;
}
static_assert(titlesFit(editorTitles, editorTitleCount), "the editor's titles fill their columns");
static_assert(titlesFit(managerTitles, managerTitleCount), "the file manager's titles fill their columns");

// Each label (written from the box's column L + 2) ends before the right frame at
// L + width, and its hot letter lies within it. The Sort zone labels are rewritten at
// run time: their length is the buffer's.
constexpr bool itemsFit(const PullDown &menu)
{
    for (int i = 0; i < menu.itemCount; i++) {
        const MenuItem &item = menu.items[i];
        bool zoneLabel = menu.items == editorSortItems && (i == 0 || i == 1);
        int length = zoneLabel ? sortLabelSize - 1 : labelLength(item.label);
        if (length + 2 > menu.width || item.hotPosition < 1 || item.hotPosition > length)
            return false;
    }
    return true;
}

// Every title has its pull-down, but the editor's last, " Help ".
constexpr bool pullDownsFit(const PullDown *menus, int count, bool lastIsHelp)
{
    for (int i = 0; i < count; i++) {
        bool help = lastIsHelp && i == count - 1;
        if ((menus[i].items == nullptr) != help || (!help && !itemsFit(menus[i])))
            return false;
    }
    return true;
}
static_assert(pullDownsFit(editorPullDowns, editorTitleCount, true), "the editor's items fit their boxes");
static_assert(pullDownsFit(managerPullDowns, managerTitleCount, false), "the file manager's items fit their boxes");

} // namespace

int activeMenu = 0;

namespace {

// The history list box: rows 15 to 25, columns 10 to 70 at 25 x 80; entries on rows
// 18 to 23. On other sizes it moves with the centre.
const int listTop = 15, listLeft = 10, listBottom = 25, listRight = 70;
const int firstEntryRow = 18, entryColumn = 12, entryWidth = 57;

void showEntry(const HistoryList &list, int i, bool highlighted)
{
    unsigned char attribute = highlighted ? colours.selectColour : colours.menuTextColour;
    blankRow(centredRow(firstEntryRow + i), centredColumn(entryColumn), entryWidth, attribute);
    writeText(list.entries[i], attribute, centredRow(firstEntryRow + i), centredColumn(entryColumn));
}

void drawHistoryBox(const HistoryList &list, int highlighted)
{
    drawBox(centredRow(listTop), centredColumn(listLeft), centredRow(listBottom), centredColumn(listRight), boxDouble,
            colours.menuFrameColour, colours.promptColour);
    drawBox(centredRow(17), centredColumn(11), centredRow(24), centredColumn(69), boxSingle, colours.promptColour,
            colours.promptColour);
    setAttributes(59, colours.selectColour, centredRow(16), centredColumn(11));
    writeText(messageTable[firstPromptMessage + promptSelectItem], colours.selectColour, centredRow(16),
              centredColumn(12));
    for (int i = 0; i < historyEntries; i++)
        showEntry(list, i, i == highlighted);
}

// Waits for Enter (true, with the chosen entry in highlighted) or Esc (false) in
// the shown list.
bool chooseEntry(const HistoryList &list, int &highlighted)
{
    for (;;) {
        KeyEvent key;
        int row = 0, column = 0;
        if (waitKeyOrPress(key)) {
            getPointer(row, column);
            if (mouseState.leftPressed)
                return false;
            row -= layout.centreRowShift; // the box's rows and columns at 25 x 80
            column -= layout.centreColumnShift;
            if (row >= firstEntryRow && row < firstEntryRow + historyEntries && column >= entryColumn &&
                column <= entryColumn + entryWidth - 1) {
                showEntry(list, highlighted, false);
                highlighted = row - firstEntryRow;
                showEntry(list, highlighted, true);
                return true;
            }
            continue;
        }
        if (key.charCode == charEnter)
            return true;
        if (key.charCode == charEscape)
            return false;
        if (key.charCode != 0 || (key.scanCode != scanUp && key.scanCode != scanDown))
            continue;
        showEntry(list, highlighted, false);
        int step = key.scanCode == scanUp ? historyEntries - 1 : 1;
        highlighted = (highlighted + step) % historyEntries;
        showEntry(list, highlighted, true);
    }
}

} // namespace

namespace {

const unsigned char verticalBar = 179;   // │ after the titles and beside the open one
const unsigned char joinUnderLeft = 216; // ╪ where the box meets the open title's left bar
const unsigned char joinUnderRight = 207; // ╧ where it meets the right bar
const int firstItemRow = 3;              // row of item 0
const int keyboardEditorTitles = editorTitleCount - 1; // Alt and the arrows reach all but " Help "
const int editorFindTitle = 1;
const int editorSortTitle = 4;
static_assert(editorTitles[editorFindTitle].hotScan == scanI && editorTitles[editorSortTitle].hotScan == scanS,
              "the Find and Sort titles, whose pull-downs change as they open");
const int plainFindItems = 2; // Find & Replace and Find; the error steps need build-error mode

int openTitle = 0; // the title framed on the bar
int nextTitle = 0; // the title openMenuBar opens next

// The pull-down on screen: its title, its items and the cells it covers.
struct ShownPullDown {
    const MenuTitle *title;
    const PullDown *menu;
    int itemCount; // items shown
    int left;      // L, the box's left edge
};
ShownPullDown shown;
SavedArea pullDownSave;

const MenuTitle *titlesOf(MenuSet set)
{
    return set == editorMenus ? editorTitles : managerTitles;
}

int titleCountOf(MenuSet set)
{
    return set == editorMenus ? editorTitleCount : managerTitleCount;
}

// The titles the keyboard reaches (Alt with a hot letter, Left and Right).
int keyboardTitleCount(MenuSet set)
{
    return set == editorMenus ? keyboardEditorTitles : managerTitleCount;
}

int findTitle(int titleScan, MenuSet set)
{
    for (int i = 0; i < keyboardTitleCount(set); i++)
        if (titlesOf(set)[i].hotScan == titleScan)
            return i;
    return -1;
}

void drawTitleNormally(const MenuTitle &title)
{
    writeText(title.label, colours.menuTextColour, 1, title.firstColumn);
    setAttributes(1, colours.menuHotColour, 1, title.firstColumn + title.hotOffset);
}

// The word of the open title (the cells between its two bars).
void colourTitleWord(unsigned char attribute)
{
    const MenuTitle &title = *shown.title;
    setAttributes(title.lastColumn - title.firstColumn - 1, attribute, 1, title.firstColumn + 1);
    if (attribute != colours.selectColour)
        setAttributes(1, colours.menuHotColour, 1, title.firstColumn + title.hotOffset);
}

// Item i with or without the selection bar.
void colourItem(int i, bool selected)
{
    int row = firstItemRow + i;
    int width = shown.menu->width - 1;
    if (selected) {
        setAttributes(width, colours.selectColour, row, shown.left + 1);
        return;
    }
    setAttributes(width, colours.menuTextColour, row, shown.left + 1);
    setAttributes(1, colours.menuHotColour, row, shown.left + 1 + shown.menu->items[i].hotPosition);
}

PullDownResult chosen(int i)
{
    return PullDownResult{itemChosen, shown.menu->items[i].command};
}

PullDownResult leftWith(PullDownExit exit)
{
    return PullDownResult{exit, noCommand};
}

// The first shown item whose hot letter has this scan code; -1 when none.
int itemWithHotScan(int scanCode)
{
    for (int i = 0; i < shown.itemCount; i++)
        if (shown.menu->items[i].hotScan == scanCode)
            return i;
    return -1;
}

KeyEvent waitMenuKey()
{
    showPointer();
    while (!keyAvailable()) {
    }
    KeyEvent key;
    readKey(key);
    hidePointer();
    return key;
}

// The keyboard loop: Up and Down move the bar (wrapping), Enter and Alt with a hot
// letter choose, Esc cancels, Left and Right go to the next title.
PullDownResult chooseByKeyboard()
{
    int selected = 0;
    colourItem(selected, true);
    for (;;) {
        KeyEvent key = waitMenuKey();
        if (key.charCode == charEscape)
            return leftWith(menuEscaped);
        if (key.charCode == charEnter)
            return chosen(selected);
        if (key.charCode != 0)
            continue;
        if (key.scanCode == scanLeft || key.scanCode == scanRight)
            return leftWith(key.scanCode == scanLeft ? movedLeft : movedRight);
        if (key.scanCode == scanUp || key.scanCode == scanDown) {
            colourItem(selected, false);
            int step = key.scanCode == scanUp ? shown.itemCount - 1 : 1;
            selected = (selected + step) % shown.itemCount;
            colourItem(selected, true);
        } else if (key.scanCode >= firstLetterKey && key.scanCode <= lastLetterKey) {
            int i = itemWithHotScan(key.scanCode);
            if (i >= 0)
                return chosen(i);
        }
    }
}

// ---- mouse mode ----------------------------------------------------------------------

// Where the pointer is, as the mouse loop reads it.
struct PointerState {
    bool down; // a button is down
    int row, column;
};

// With no button down the place is the pointer's: where the button went up, or
// where it rests when the release was read before.
PointerState readPointer()
{
    PointerState p;
    bool left = false, right = false;
    readMouseState(left, right, p.row, p.column);
    p.down = left || right;
    if (!p.down)
        getPointer(p.row, p.column);
    return p;
}

bool insideItems(int row, int column)
{
    return column > shown.left && column < shown.left + shown.menu->width && row >= firstItemRow &&
           row < firstItemRow + shown.itemCount;
}

bool onBar(int row, int column, MenuSet set)
{
    return row == 1 && column >= 2 && column <= lastTitleColumn(set);
}

bool overOtherTitle(int column, MenuSet set)
{
    for (int i = 0; i < titleCountOf(set); i++) {
        const MenuTitle &title = titlesOf(set)[i];
        if (&title != shown.title && column >= title.firstColumn && column <= title.lastColumn)
            return true;
    }
    return false;
}

// Waits for the next button press with the pointer shown; false when Esc was
// pressed instead (the keyboard is the way out when the mouse does not come back).
bool waitForPress()
{
    showPointer();
    for (;;) {
        if (pollMouseButton())
            return true;
        KeyEvent key;
        if (keyAvailable()) {
            readKey(key);
            if (key.charCode == charEscape)
                return false;
        }
    }
}

// Takes the highlight off the row that had it (1: the title word; an item row).
void restoreRow(int row)
{
    if (row == 1)
        colourTitleWord(colours.menuTextColour);
    else if (row >= firstItemRow)
        colourItem(row - firstItemRow, false);
}

// The mouse loop, entered with a button down on the open title: the bar follows the
// pointer over the items while a button is held; a release on the title leaves the
// pull-down open for a click; a release on an item chooses it; the pointer on another
// title, held or released there, gives menuEscaped.
PullDownResult chooseByMouse(MenuSet set)
{
    PullDownResult result = leftWith(nothingChosen);
    int previous = 1; // the highlighted row: 1 the title, an item row, 0 none
    PointerState p;
    do {
        showPointer();
        p = readPointer();
        if (!p.down && onBar(p.row, p.column, set) && overOtherTitle(p.column, set))
            return leftWith(menuEscaped); // released on another title: that one opens
        if (!p.down) {
            restoreRow(previous);
            colourTitleWord(colours.menuTextColour);
            colourItem(0, true);
            if (onBar(p.row, p.column, set) && !waitForPress())
                return leftWith(nothingChosen);
            p = readPointer();
            previous = firstItemRow;
        }
        bool items = insideItems(p.row, p.column);
        if (!items && onBar(p.row, p.column, set) && overOtherTitle(p.column, set)) {
            result = leftWith(menuEscaped);
            p.down = false;
        }
        if (p.row != previous) {
            restoreRow(previous);
            if (items) {
                colourItem(p.row - firstItemRow, true);
                previous = p.row;
            } else if (p.row == 1 && p.column > shown.title->firstColumn && p.column < shown.title->lastColumn) {
                colourTitleWord(colours.selectColour);
                previous = 1;
            } else {
                previous = 0;
            }
        }
    } while (p.down);
    getPointer(p.row, p.column);
    if (insideItems(p.row, p.column))
        result = chosen(p.row - firstItemRow);
    return result;
}

} // namespace

int lastTitleColumn(MenuSet set)
{
    return titlesOf(set)[titleCountOf(set) - 1].lastColumn;
}

void drawMenuBar(MenuSet set)
{
    const MenuTitle *titles = titlesOf(set);
    setAttributes(layout.columns - 1, colours.menuTextColour, 1, 2);
    for (int i = 0; i < titleCountOf(set); i++)
        drawTitleNormally(titles[i]);
    writeChars(verticalBar, colours.menuTextColour, 1, lastTitleColumn(set) + 1);
}

void showOpenTitle(MenuSet set)
{
    const MenuTitle *titles = titlesOf(set);
    if (openTitle < titleCountOf(set))
        drawTitleNormally(titles[openTitle]);
    openTitle = nextTitle;
    writeChars(verticalBar, colours.menuFrameColour, 1, titles[openTitle].firstColumn);
    writeChars(verticalBar, colours.menuFrameColour, 1, titles[openTitle].lastColumn);
}

bool openMenuBar(int titleScan, MenuSet set, Command &command)
{
    int index = findTitle(titleScan, set);
    if (index < 0)
        return false;
    int count = keyboardTitleCount(set);
    PullDownResult result;
    for (;;) {
        nextTitle = index;
        showOpenTitle(set);
        result = runPullDown(index, keyboardSelection, set);
        if (result.exit != movedLeft && result.exit != movedRight)
            break;
        index = (index + (result.exit == movedLeft ? count - 1 : 1)) % count;
    }
    drawTitleNormally(titlesOf(set)[openTitle]);
    command = result.command;
    return true;
}

int openPullDown(int titleIndex, MenuSet set)
{
    const MenuTitle &title = titlesOf(set)[titleIndex];
    const PullDown &menu = (set == editorMenus ? editorPullDowns : managerPullDowns)[titleIndex];
    if (menu.items == nullptr)
        return 0;
    activeMenu = title.hotScan;
    bool editorSet = set == editorMenus;
    if (editorSet && titleIndex == editorSortTitle)
        refreshSortLabels();
    int n = editorSet && titleIndex == editorFindTitle && !buildErrorMode ? plainFindItems : menu.itemCount;
    shown = ShownPullDown{&title, &menu, n, title.firstColumn};
    int left = title.firstColumn, right = left + menu.width, bottom = n + 3;
    saveArea(pullDownSave, 2, left, bottom, right);
    drawBox(2, left, bottom, right, boxPullDown, colours.menuFrameColour, colours.menuTextColour);
    writeChars(joinUnderLeft, colours.menuFrameColour, 2, title.firstColumn);
    writeChars(joinUnderRight, colours.menuFrameColour, 2, title.lastColumn);
    for (int i = 0; i < n; i++) {
        writeText(menu.items[i].label, colours.menuTextColour, firstItemRow + i, left + 2);
        setAttributes(1, colours.menuHotColour, firstItemRow + i, left + 1 + menu.items[i].hotPosition);
    }
    return n;
}

void closePullDown()
{
    hidePointer();
    restoreArea(pullDownSave);
}

PullDownResult runPullDown(int titleIndex, PullDownMode mode, MenuSet set)
{
    saveCursor();
    setCursorShape(videoState.cursorStartNormal, videoState.cursorEnd);
    hideCursor();
    PullDownResult result = leftWith(nothingChosen);
    if (openPullDown(titleIndex, set) > 0) {
        result = mode == keyboardSelection ? chooseByKeyboard() : chooseByMouse(set);
        closePullDown();
    }
    restoreCursor();
    return result;
}

bool pickFromHistory(int p, char *buffer, HistoryList &list)
{
    fieldState.accepted = false;
    hideCursor();
    static SavedArea saved;
    saveArea(saved, centredRow(listTop), centredColumn(listLeft), centredRow(listBottom), centredColumn(listRight));
    int highlighted = 0;
    drawHistoryBox(list, highlighted);
    bool chosen = chooseEntry(list, highlighted);
    restoreArea(saved);
    if (!chosen)
        return false;

    char *entry = list.entries[highlighted];
    entry[historyEntrySize - 1] = '\0';
    strcpy(buffer, entry);
    bool accepted = askText(p, buffer, historyEntrySize - 1);
    // The slot takes the edited text whatever ended the prompt.
    strcpy(entry, buffer);
    return accepted;
}
