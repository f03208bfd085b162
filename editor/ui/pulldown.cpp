// pulldown: the pull-down menu engine: the menu bars and their pull-downs, keyboard
// and mouse selection, and the history lists.
#include "editor/ui/pulldown.h"

#include <cstring>

#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/ui/procpull.h"
#include "platform/keycodes.h"

const MenuTitle editorTitles[editorTitleCount] = {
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

const MenuTitle managerTitles[managerTitleCount] = {
    {scanF, 1, 2, 7, " File "},
    {scanE, 1, 8, 14, " Erase "},
    {scanR, 1, 15, 19, " Run "},
    {scanD, 1, 20, 30, " Directory "},
    {scanP, 1, 31, 37, " Print "},
};

namespace {

// The editor's items: most yield the scan code of the key that does the same, the
// others a pseudo code of a command that exists only in the menus.
const MenuItem editorFileItems[] = {
    {1, scanS, scanCtrlF1, "Save"},
    {8, scanE, scanCtrlF2, "Save & Exit"},
    {1, scanG, scanShiftF7, "Get"},
    {1, scanP, scanShiftF8, "Put"},
    {2, scanR, scanShiftF9, "Profile Get"},
    {3, scanO, scanCtrlF4, "Profile Save"},
    {2, scanX, scanCtrlF3, "Exit"},
};
// The last two are shown only in build-error mode.
const MenuItem editorFindItems[] = {
    {8, scanR, scanF1, "Find & Replace"},
    {1, scanF, scanF4, "Find"},
    {1, scanP, scanShiftF3, "Previous Error"},
    {1, scanN, scanShiftF4, "Next Error"},
};
const MenuItem editorFormatItems[] = {
    {1, scanT, scanShiftF2, "Tab Stops"},
    {1, scanR, menuRightMargin, "Right Margin"},
};
// Start and End are both F8: the F8 command itself marks the start or the end.
const MenuItem editorBlockItems[] = {
    {1, scanS, scanF8, "Start"},
    {1, scanE, scanF8, "End"},
    {1, scanI, scanAltF3, "Info"},
    {1, scanC, scanCtrlF7, "Copy"},
    {2, scanL, scanCtrlF8, "Clear"},
    {1, scanM, scanCtrlF9, "Move"},
    {1, scanD, scanCtrlF10, "Delete"},
};
// The zone labels are rewritten with the zone's columns before the pull-down opens.
const MenuItem editorSortItems[] = {
    {1, scanS, menuSortStart, sortStartLabel},
    {2, scanT, menuSortStop, sortStopLabel},
    {1, scanD, menuSortDirection, "Direction"},
    {1, scanG, scanShiftF1, "Go!"},
};
const MenuItem editorEditItems[] = {
    {8, scanE, scanCtrlEnd, "Delete End"},
    {1, scanU, scanAltF2, "Undelete"},
    {8, scanW, scanF2, "Delete Word"},
    {2, scanO, menuCopy, "Copy"},
    {1, scanC, menuCut, "Cut"},
    {1, scanP, menuPaste, "Paste"},
};
const MenuItem editorModesItems[] = {
    {1, scanE, menuExpand, "Expand"},
    {1, scanS, menuSound, "Sound"},
    {1, scanV, menuVerify, "Verify"},
};
const MenuItem editorLineItems[] = {
    {1, scanI, scanF3, "Insert"},
    {5, scanR, menuInsertLines, "Insert Lines"},
    {1, scanD, scanF7, "Duplicate"},
    {1, scanG, scanAltF4, "Goto"},
    {5, scanT, scanF6, "Delete"},
    {10, scanN, menuDeleteLines, "Delete Lines"},
    {1, scanS, scanF5, "Split"},
    {1, scanJ, scanCtrlF6, "Join"},
};
const MenuItem editorKeyItems[] = {
    {1, scanA, scanShiftF10, "Alternate"},
    {1, scanE, menuErase, "Erase"},
    {1, scanI, scanIns, "Insert"},
    {1, scanD, scanDel, "Delete"},
    {2, scanO, scanCtrlF5, "Copy"},
    {6, scanC, scanAltF7, "Swap Case"},
    {6, scanL, scanAltF6, "Swap Letter"},
};
const MenuItem editorWindowItems[] = {
    {1, scanO, menuWindowOpen, "Open"},
    {1, scanC, menuWindowClose, "Close"},
    {1, scanS, menuWindowSplit, "Split"},
    {1, scanJ, menuWindowJump, "Jump"},
};

// The file manager's items yield the codes its dispatch acts on, chosen by the
// title in activeMenu: mostly the scan code of the hot letter, but Statistics is 8
// and OS Command is the C key's code.
const MenuItem managerFileItems[] = {
    {1, scanE, scanE, "Edit"},
    {5, scanD, scanD, "Re-Edit"},
    {1, scanN, scanN, "New File"},
    {1, scanS, menuStatistics, "Statistics"},
    {1, scanT, scanT, "Touch"},
    {2, scanU, scanU, "Cut Time"},
    {3, scanO, scanO, "XCopy"},
    {1, scanC, scanC, "Copy"},
    {1, scanM, scanM, "Move"},
    {1, scanR, scanR, "Rename"},
    {2, scanX, scanX, "Exit"},
};
const MenuItem managerEraseItems[] = {
    {1, scanF, scanF, "File"},
    {1, scanB, scanB, "Backups"},
};
const MenuItem managerRunItems[] = {
    {1, scanP, scanP, "Program"},
    {1, scanO, scanC, "OS Command"},
    {6, scanS, scanS, "OS/2 Shell"},
};
const MenuItem managerDirectoryItems[] = {
    {1, scanC, scanC, "ChDir"},
    {1, scanR, scanR, "RmDir"},
    {1, scanM, scanM, "MkDir"},
    {8, scanD, scanD, "Change Drive"},
    {1, scanS, scanS, "Show Directory"},
    {6, scanF, scanF, "Show File Area"},
};
const MenuItem managerPrintItems[] = {
    {1, scanF, scanF, "File"},
    {1, scanT, scanT, "Top of Form"},
};

} // namespace

const PullDown editorPullDowns[editorTitleCount] = {
    {editorFileItems, 15, 7},
    {editorFindItems, 17, 4},
    {editorFormatItems, 15, 2},
    {editorBlockItems, 9, 7},
    {editorSortItems, 14, 4},
    {editorEditItems, 14, 6},
    {editorModesItems, 10, 3},
    {editorLineItems, 15, 8},
    {editorKeyItems, 14, 7},
    {editorWindowItems, 8, 4},
    {nullptr, 0, 0}, // " Help " opens the help viewer (mouse only)
};

const PullDown managerPullDowns[managerTitleCount] = {
    {managerFileItems, 13, 11},
    {managerEraseItems, 10, 2},
    {managerRunItems, 13, 3},
    {managerDirectoryItems, 17, 6},
    {managerPrintItems, 13, 2},
};

int activeMenu = 0;

namespace {

// The history list box: rows 15 to 25, columns 10 to 70; entries on rows 18 to 23.
const int listTop = 15, listLeft = 10, listBottom = 25, listRight = 70;
const int firstEntryRow = 18, entryColumn = 12, entryWidth = 57;

void showEntry(const HistoryList &list, int i, bool highlighted)
{
    unsigned char attribute = highlighted ? colours.selectColour : colours.menuTextColour;
    blankRow(firstEntryRow + i, entryColumn, entryWidth, attribute);
    writeText(list.entries[i], attribute, firstEntryRow + i, entryColumn);
}

void drawHistoryBox(const HistoryList &list, int highlighted)
{
    drawBox(listTop, listLeft, listBottom, listRight, 1, colours.menuFrameColour, colours.promptColour);
    drawBox(17, 11, 24, 69, 3, colours.promptColour, colours.promptColour);
    setAttributes(59, colours.selectColour, 16, 11);
    writeText(messageTable[firstPromptMessage + promptSelectItem], colours.selectColour, 16, 12);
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
            if (leftPressed)
                return false;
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
const int pullDownBoxStyle = 5;          // ╤ ╤ ╘ ╛ ═ │
const int firstItemRow = 3;              // row of item 0
const int keyboardEditorTitles = 10;     // Alt and the arrows reach all but " Help "
const int editorFindTitle = 1;
const int editorSortTitle = 4;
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

unsigned char commandOf(int i)
{
    return static_cast<unsigned char>(shown.menu->items[i].command & 0xFF);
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
unsigned char chooseByKeyboard()
{
    int selected = 0;
    colourItem(selected, true);
    for (;;) {
        KeyEvent key = waitMenuKey();
        if (key.charCode == charEscape)
            return menuEscaped;
        if (key.charCode == charEnter)
            return commandOf(selected);
        if (key.charCode != 0)
            continue;
        if (key.scanCode == scanLeft || key.scanCode == scanRight)
            return key.scanCode;
        if (key.scanCode == scanUp || key.scanCode == scanDown) {
            colourItem(selected, false);
            int step = key.scanCode == scanUp ? shown.itemCount - 1 : 1;
            selected = (selected + step) % shown.itemCount;
            colourItem(selected, true);
        } else if (key.scanCode >= firstLetterKey && key.scanCode <= lastLetterKey) {
            int i = itemWithHotScan(key.scanCode);
            if (i >= 0)
                return commandOf(i);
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
    int barEnd = set == editorMenus ? 72 : 37;
    return row == 1 && column >= 2 && column <= barEnd;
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
unsigned char chooseByMouse(MenuSet set)
{
    unsigned char result = 0;
    int previous = 1; // the highlighted row: 1 the title, an item row, 0 none
    PointerState p;
    do {
        showPointer();
        p = readPointer();
        if (!p.down && onBar(p.row, p.column, set) && overOtherTitle(p.column, set))
            return menuEscaped; // released on another title: that one opens
        if (!p.down) {
            restoreRow(previous);
            colourTitleWord(colours.menuTextColour);
            colourItem(0, true);
            if (onBar(p.row, p.column, set) && !waitForPress())
                return 0;
            p = readPointer();
            previous = firstItemRow;
        }
        bool items = insideItems(p.row, p.column);
        if (!items && onBar(p.row, p.column, set) && overOtherTitle(p.column, set)) {
            result = menuEscaped;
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
        result = commandOf(p.row - firstItemRow);
    return result;
}

} // namespace

void drawMenuBar(MenuSet set)
{
    const MenuTitle *titles = titlesOf(set);
    setAttributes(79, colours.menuTextColour, 1, 2);
    for (int i = 0; i < titleCountOf(set); i++)
        drawTitleNormally(titles[i]);
    writeChars(verticalBar, colours.menuTextColour, 1, set == editorMenus ? 73 : 38);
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

void openMenuBar(KeyEvent &key, int titleScan, MenuSet set)
{
    int index = findTitle(titleScan, set);
    if (index < 0)
        return;
    int count = keyboardTitleCount(set);
    for (;;) {
        nextTitle = index;
        showOpenTitle(set);
        key = KeyEvent{runPullDown(index, keyboardSelection, set), 0};
        if (key.scanCode != scanLeft && key.scanCode != scanRight)
            break;
        index = (index + (key.scanCode == scanLeft ? count - 1 : 1)) % count;
    }
    drawTitleNormally(titlesOf(set)[openTitle]);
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
    drawBox(2, left, bottom, right, pullDownBoxStyle, colours.menuFrameColour, colours.menuTextColour);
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

unsigned char runPullDown(int titleIndex, PullDownMode mode, MenuSet set)
{
    saveCursor();
    setCursorShape(cursorStartNormal, cursorEnd);
    hideCursor();
    unsigned char result = 0;
    if (openPullDown(titleIndex, set) > 0) {
        result = mode == keyboardSelection ? chooseByKeyboard() : chooseByMouse(set);
        closePullDown();
    }
    restoreCursor();
    return result;
}

bool pickFromHistory(int p, char *buffer, HistoryList &list)
{
    inputAccepted = false;
    hideCursor();
    static SavedArea saved;
    saveArea(saved, listTop, listLeft, listBottom, listRight);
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
