// mouedit: the mouse in the editor; it comes with mouse handling.
#include "editor/ui/mouedit.h"

bool handleEditorMouse(KeyEvent &event)
{
    (void)event;
    return false;
}

// ---- the file manager's mouse ----------------------------------------------------
// The menu mark and bar on row 1, the list's scroll bar in column 80 (rows 3 to 16),
// the names of the list, the double click that opens an entry, and the wheel.

#include <algorithm>
#include <string>

#include "editor/core/kbdmou.h"
#include "editor/core/video.h"
#include "editor/filemgr/chgdir.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/runprog.h"
#include "editor/filemgr/scrfunc.h"
#include "editor/ui/pulldown.h"
#include "platform/files.h"
#include "platform/keycodes.h"

bool listDoubleClicked = false;

namespace {

const int listBarColumn = 80;
const int listUpArrowRow = 3;
const int listDownArrowRow = 16;
const int listTrackTop = 4;     // the thumb's rows: 4 to 15
const int listTrackBottom = 15;
const uint32_t doubleClickMilliseconds = 500;
const int autoRepeatMilliseconds = 250;
const int wheelEntries = 3;     // entries one wheel notch moves the selection
const int managerBarFirst = 3;  // columns of row 1 that lead to the menu bar
const int managerBarLast = 36;

// The entry the previous press on the list's names selected; -1 when the previous
// press was elsewhere (a double click needs both presses on the same entry).
int previousPressEntry = -1;

bool inListTrack(int row, int column)
{
    return column == listBarColumn && row >= listTrackTop && row <= listTrackBottom;
}

// Selects the entry for a thumb released on track row r and shows its page.
void dropListThumb(int r)
{
    DirectoryList &list = directoryList;
    if (list.listCount == 0)
        return;
    long long selection = r == listTrackBottom ? list.listCount - 1
                                               : static_cast<long long>(r - listTrackTop) * list.listCount / 12;
    list.listSelection = static_cast<int>(selection);
    list.listPage = list.listSelection / pageSize;
    drawList(false);
}

// The thumb follows the pointer while a button is held in the track; a release in
// the track, away from the thumb's own row, selects by the row.
void dragListThumb()
{
    int start = directoryList.thumbRow;
    hidePointer();
    writeChars(177, colours.scrollBarColour, start, listBarColumn);
    showPointer();
    bool left = true, right = false;
    int row = start, column = listBarColumn;
    while ((left || right) && inListTrack(row, column))
        readMouseState(left, right, row, column);
    if (!left && !right && inListTrack(row, column) && row != start)
        dropListThumb(row);
    drawThumb();
}

// Up or Down once, then every 250 ms while a button is held.
void repeatListArrow(int row)
{
    int key = row == listUpArrowRow ? scanUp : scanDown;
    bool left = true, right = false;
    int r = 0, c = 0;
    while (left || right) {
        moveSelection(key);
        drawThumb();
        pause(autoRepeatMilliseconds);
        readMouseState(left, right, r, c);
    }
}

// A press in column 80: the thumb, the arrows, or paging above and below the thumb.
void pressOnListBar(int row, KeyEvent &event)
{
    if (row == directoryList.thumbRow)
        dragListThumb();
    else if (row == listUpArrowRow || row == listDownArrowRow)
        repeatListArrow(row);
    else
        event = KeyEvent{static_cast<unsigned char>(row < directoryList.thumbRow ? scanPgUp : scanPgDn), 0};
}

// The slot (0 to 49) whose name columns hold row, column; -1 for the gaps and
// outside the list area.
int listSlotAt(int row, int column)
{
    if (row <= listTopRow || row > listTopRow + 10 || column < listLeftColumn || column > listRightColumn)
        return -1;
    int offset = column - listLeftColumn;
    if (offset % 16 >= 12)
        return -1;
    return offset / 16 * 10 + row - listTopRow - 1;
}

// A press on a slot: a left press on the selected entry soon after a press that
// selected it completes a double click; otherwise the slot's entry is selected.
bool pressOnListSlot(int slot, int previous)
{
    DirectoryList &list = directoryList;
    int first = list.listPage * pageSize;
    bool soon = thisClickTime - lastClickTime < doubleClickMilliseconds;
    if (leftPressed && soon && previous == list.listSelection && slot == list.listSelection - first) {
        listDoubleClicked = true;
        return false;
    }
    listDoubleClicked = false;
    bool selected = list.listCount > 0 && slot <= list.pageLastSlot;
    if (selected) {
        repaintSelection(slot, first + slot);
        previousPressEntry = first + slot;
    }
    drawThumb();
    return selected;
}

// A wheel notch moves the selection three entries, never past either end.
void scrollListByWheel(int notch)
{
    DirectoryList &list = directoryList;
    if (list.listCount == 0)
        return;
    int target = std::clamp(list.listSelection + notch * wheelEntries, 0, list.listCount - 1);
    if (target == list.listSelection)
        return;
    hidePointer();
    if (target / pageSize == list.listPage) {
        repaintSelection(target - list.listPage * pageSize, target);
    } else {
        list.listSelection = target;
        list.listPage = target / pageSize;
        drawList(false);
    }
    drawThumb();
}

// The title of the file manager's bar whose label holds column; -1 for none.
int managerTitleAt(int column)
{
    for (int i = 0; i < managerTitleCount; i++)
        if (column > managerTitles[i].firstColumn && column < managerTitles[i].lastColumn)
            return i;
    return -1;
}

// Frames title index, runs its pull-down in mouse mode and draws the bar again; the
// chosen command (menuEscaped when the pointer was dragged onto another title).
int runTitleByMouse(int index)
{
    const MenuTitle &title = managerTitles[index];
    hidePointer();
    writeText(title.label, colours.selectColour, 1, title.firstColumn);
    writeChars(179, colours.menuFrameColour, 1, title.firstColumn);
    writeChars(179, colours.menuFrameColour, 1, title.lastColumn);
    int result = runPullDown(index, mouseSelection, managerMenus);
    drawMenuBar(managerMenus);
    return result;
}

// The file manager's menu bar under the mouse: the title pressed opens (even when
// the button is already up again: then the pull-down waits for a click), and a drag
// onto another title opens that one. A chosen command is handed back.
void trackManagerBar(int column, KeyEvent &event)
{
    int title = managerTitleAt(column);
    int result = title >= 0 ? runTitleByMouse(title) : 0;
    while (result == menuEscaped) {
        // Where the drag left the pointer, the button still held; no event is
        // taken, so the movement that follows goes to the next pull-down.
        int row = 0;
        getPointer(row, column);
        title = row == 1 ? managerTitleAt(column) : -1;
        result = title >= 0 && buttonHeld ? runTitleByMouse(title) : 0;
    }
    event = KeyEvent{static_cast<unsigned char>(result), 0};
}

bool namesProgram(const std::string &name)
{
    std::string upper = fileUpperName(name);
    return upper.find(".EXE") != std::string::npos || upper.find(".COM") != std::string::npos;
}

// The double-clicked entry: a directory is entered, a program run without asking
// for parameters, any other file edited (the manager screen is drawn again after).
void openDoubleClicked()
{
    std::string name;
    if (!selectedEntryName(name))
        return;
    if (directoryList.directoryMode)
        directoryCommand(scanC);
    else if (namesProgram(name))
        runProgram(false);
    else
        fileCommand(scanE);
}

} // namespace

bool handleListMouse(int row, int column, KeyEvent &event)
{
    int previous = previousPressEntry;
    previousPressEntry = -1;
    if (row < listUpArrowRow || row > listDownArrowRow)
        return false;
    if (column == listBarColumn) {
        pressOnListBar(row, event);
        return true;
    }
    int slot = listSlotAt(row, column);
    return slot >= 0 && pressOnListSlot(slot, previous);
}

bool handleManagerMouse(KeyEvent &event)
{
    event = KeyEvent{0, 0};
    if (!mouseEnabled)
        return false;
    if (!pollMouseButton()) {
        if (wheelNotch != 0)
            scrollListByWheel(wheelNotch);
        return false;
    }
    int row = 0, column = 0;
    getPointer(row, column);
    if (row == 1) {
        previousPressEntry = -1;
        if (column == 1)
            showProgramInfo();
        else if (column >= managerBarFirst && column <= managerBarLast)
            trackManagerBar(column, event);
    } else {
        handleListMouse(row, column, event);
        if (listDoubleClicked) {
            previousPressEntry = -1;
            openDoubleClicked();
        }
        listDoubleClicked = false;
    }
    leftPressed = false;
    rightPressed = false;
    showPointer();
    return false;
}
