// pulldown: the pull-down menu engine.
#include "editor/ui/pulldown.h"

#include <cstring>

#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/video.h"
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

void drawMenuBar(MenuSet set)
{
    bool editorSet = set == editorMenus;
    const MenuTitle *titles = editorSet ? editorTitles : managerTitles;
    int count = editorSet ? editorTitleCount : managerTitleCount;
    setAttributes(79, colours.menuTextColour, 1, 2);
    for (int i = 0; i < count; i++) {
        writeText(titles[i].label, colours.menuTextColour, 1, titles[i].firstColumn);
        setAttributes(1, colours.menuHotColour, 1, titles[i].firstColumn + titles[i].hotOffset);
    }
    Cell bar{179, colours.menuTextColour};
    writeCells(&bar, 1, editorSet ? 73 : 38, 1);
}

void openMenuBar(KeyEvent &key, int titleScan, MenuSet set)
{
    // The pull-downs come with the menu engine; until then a title is left at once.
    // A scan code that names no title (Alt+X) leaves the key as it was.
    const MenuTitle *titles = set == editorMenus ? editorTitles : managerTitles;
    int count = set == editorMenus ? editorTitleCount - 1 : managerTitleCount; // Help opens by mouse only
    for (int i = 0; i < count; i++)
        if (titles[i].hotScan == titleScan)
            key = KeyEvent{menuEscaped, 0};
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
