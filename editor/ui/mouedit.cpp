// mouedit: the mouse in the editor: menu bar, scroll bar, wheel, cursor and span.
#include "editor/ui/mouedit.h"

#include <algorithm>
#include <cstdint>

#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "editor/filemgr/scrfunc.h"
#include "platform/keycodes.h"

namespace {

const unsigned char verticalBar = 179; // beside the open title
const unsigned char barTrack = 177;    // the scroll bar's track, written over a dragged marker

// ---- the window's position ----------------------------------------------------------

// The highest top line the arrows and the wheel scroll to: the window's last row shows
// the table's last line; a table shorter than the window keeps the view at its start.
int lowestTopLine()
{
    return std::max(0, maxLines - win->windowRows);
}

// Keeps the window on the table and the cursor's row on one of its lines, then takes
// the cursor's line as the current one.
void takeCurrentLine()
{
    win->topLine = std::clamp(win->topLine, 0, maxLines - 1);
    win->cursorRow = std::min(win->cursorRow, win->firstTextRow + maxLines - 1 - win->topLine);
    win->currentLine = win->topLine + win->cursorRow - win->firstTextRow;
    refreshCurrentLine();
}

void showPosition()
{
    takeCurrentLine();
    drawPositionFields(win->currentLine + 1, win->cursorColumn);
    refreshScrollBar();
}

bool mouseButtonDown(bool left, bool right)
{
    return left || right;
}

// ---- the menu bar -------------------------------------------------------------------

// A press on row 1 from just inside the first title to just inside the last leads
// to the bar of the set.
bool onTitleWords(int column, MenuSet set)
{
    const MenuTitle *titles = set == editorMenus ? editorTitles : managerTitles;
    return column > titles[0].firstColumn && column < lastTitleColumn(set);
}

// The title whose label (its bars included) holds the column of row 1; -1 when none.
int titleAt(int row, int column, MenuSet set)
{
    const MenuTitle *titles = set == editorMenus ? editorTitles : managerTitles;
    int count = set == editorMenus ? editorTitleCount : managerTitleCount;
    for (int i = 0; row == 1 && i < count; i++)
        if (column >= titles[i].firstColumn && column <= titles[i].lastColumn)
            return i;
    return -1;
}

void drawTitle(const MenuTitle &title, bool open)
{
    writeText(title.label, open ? colours.selectColour : colours.menuTextColour, 1, title.firstColumn);
    if (open) {
        writeChars(verticalBar, colours.menuFrameColour, 1, title.firstColumn);
        writeChars(verticalBar, colours.menuFrameColour, 1, title.lastColumn);
    } else {
        setAttributes(1, colours.menuHotColour, 1, title.firstColumn + title.hotOffset);
    }
}

// Opens the title's pull-down with the button down; what it gave.
PullDownResult runTitle(int title, MenuSet set)
{
    const MenuTitle &shown = (set == editorMenus ? editorTitles : managerTitles)[title];
    hidePointer();
    drawTitle(shown, true);
    PullDownResult result = runPullDown(title, mouseSelection, set);
    drawTitle(shown, false);
    return result;
}

// ---- the text rows ------------------------------------------------------------------

// The colour of the line shown on a text row: that of the marked block, or the text's.
unsigned char rowColour(int row)
{
    int line = win->topLine + row - win->firstTextRow;
    bool marked = win->blockDefined != 0 && win->blockStart <= line && line <= win->blockStop;
    return marked ? colours.selectColour : colours.textColour;
}

void colourRun(int first, int after, unsigned char attribute)
{
    if (after > first)
        setAttributes(after - first, attribute, mouseSpan.row, first);
}

void unmarkSpan()
{
    if (mouseSpan.marked)
        colourRun(mouseSpan.startColumn, mouseSpan.endColumn, rowColour(mouseSpan.row));
    mouseSpan.marked = false;
}

void drawSpan(unsigned char lineColour)
{
    hidePointer();
    colourRun(1, mouseSpan.startColumn, lineColour);
    colourRun(mouseSpan.startColumn, mouseSpan.endColumn, colours.menuTextColour);
    colourRun(mouseSpan.endColumn, rightColumn + 1, lineColour);
    showPointer();
}

// The span follows the pointer: the cells from the anchor up to the pointer's column
// (not included), or from the pointer's column back to the anchor (included). At the
// anchor itself the span is empty again.
void followPointer(int anchor, int c)
{
    c = std::min(c, rightColumn + 1);
    if (c < anchor) {
        mouseSpan.startColumn = c;
        mouseSpan.endColumn = anchor + 1;
    } else {
        mouseSpan.startColumn = anchor;
        mouseSpan.endColumn = c;
    }
}

void markSpan(int row, int anchor)
{
    mouseSpan.row = row;
    mouseSpan.startColumn = mouseSpan.endColumn = anchor;
    unsigned char lineColour = rowColour(row);
    bool left = true, right = false;
    int r = 0, c = 0;
    while (left) {
        readMouseState(left, right, r, c);
        if (c == 0)
            break;
        int start = mouseSpan.startColumn, end = mouseSpan.endColumn;
        followPointer(anchor, c);
        if (start != mouseSpan.startColumn || end != mouseSpan.endColumn)
            drawSpan(lineColour);
    }
    mouseSpan.marked = mouseSpan.startColumn != mouseSpan.endColumn;
}

// ---- the scroll bar -----------------------------------------------------------------

// One line up (-1) or down (1), the cursor keeping its screen row; nothing at either end.
void scrollOneLine(int direction)
{
    if (direction < 0 && win->topLine > 0) {
        win->topLine--;
        scrollText(win->firstTextRow, win->bottomRow - 1, 0, 1);
        drawLine(win->topLine, win->firstTextRow);
    } else if (direction > 0 && win->topLine < lowestTopLine()) {
        win->topLine++;
        scrollText(win->firstTextRow, win->bottomRow - 1, 1, 1);
        drawLine(win->topLine + win->windowRows - 1, win->bottomRow - 1);
    }
}

// The top line a marker dropped on row r (strictly inside the bar) stands for; the
// cursor row moves with a drop at either end. The result lies in the file.
int topLineForMarker(int r)
{
    int top = 0;
    if (r == win->firstTextRow + 1) {
        win->cursorRow = win->firstTextRow;
    } else if (r == win->bottomRow - 1) {
        if (win->file->lineCount >= win->windowRows) {
            top = win->file->lineCount - win->windowRows;
            win->cursorRow = win->bottomRow - 1;
        }
    } else {
        int64_t track = static_cast<int64_t>(r - win->firstTextRow - 1) * (win->file->lineCount - 1);
        top = static_cast<int>(track / win->scrollBarRange);
    }
    return std::clamp(top, 0, std::max(0, win->file->lineCount - 1));
}

bool insideTrack(int row, int column)
{
    return column == layout.columns && row > win->firstTextRow && row < win->bottomRow;
}

// The marker follows the pointer while a button is held on the track; released there,
// the window shows the part of the file that place stands for.
void dragMarker()
{
    hidePointer();
    writeChars(barTrack, colours.scrollBarColour, win->scrollMarkerRow, layout.columns);
    showPointer();
    bool left = false, right = false;
    int row = 0, column = 0;
    do
        readMouseState(left, right, row, column);
    while (mouseButtonDown(left, right) && insideTrack(row, column));
    if (!mouseButtonDown(left, right) && insideTrack(row, column)) {
        win->topLine = topLineForMarker(row);
        takeCurrentLine();
        drawWindow(win->topLine, win->firstTextRow);
        placeCursor(win->cursorRow, win->cursorColumn);
    } else {
        refreshScrollBar();
    }
    drawPositionFields(win->currentLine + 1, win->cursorColumn);
}

// A held arrow scrolls a line, then one more every arrowRepeatMilliseconds.
void holdArrow(int direction)
{
    bool left = true, right = false;
    int row = 0, column = 0;
    while (mouseButtonDown(left, right)) {
        scrollOneLine(direction);
        showPosition();
        pause(arrowRepeatMilliseconds);
        readMouseState(left, right, row, column);
    }
}

void pressOnScrollBar(int row, Command &command)
{
    unmarkSpan();
    if (row == win->scrollMarkerRow)
        dragMarker();
    else if (row == win->firstTextRow || row == win->bottomRow)
        holdArrow(row == win->firstTextRow ? -1 : 1);
    else
        command = row < win->scrollMarkerRow ? cmdPageUp : cmdPageDown;
}

void turnWheel(int notch)
{
    unmarkSpan();
    for (int i = 0; i < wheelLines; i++)
        scrollOneLine(notch);
    showPosition();
}

void pressOnText(int row, int column)
{
    unmarkSpan();
    if (mouseState.rightPressed) {
        win->cursorRow = row;
        win->cursorColumn = column;
        showPosition();
        // The cursor shows there at once: no key needs to come first.
        placeCursor(win->cursorRow, win->cursorColumn);
    } else {
        markSpan(row, column);
    }
}

// What a press at the pointer does; false when the place has no use.
bool handlePress(int row, int column, Command &command)
{
    if (row == 1 && column == 1)
        showProgramInfo(); // the menu mark, while the button is held
    else if (row == 1 && onTitleWords(column, editorMenus))
        trackMenuBar(command, editorMenus);
    else if (column == layout.columns && row >= win->firstTextRow && row <= win->bottomRow)
        pressOnScrollBar(row, command);
    else if (row >= win->firstTextRow && row < win->bottomRow && column <= rightColumn)
        pressOnText(row, column);
    else
        return false;
    return true;
}

} // namespace

void trackMenuBar(Command &command, MenuSet set)
{
    int title = -1;
    PullDownResult result{nothingChosen, noCommand};
    do {
        result = PullDownResult{nothingChosen, noCommand};
        int row = 0, column = 0;
        getPointer(row, column);
        int under = titleAt(row, column, set);
        if (under >= 0)
            title = under;
        if (set == editorMenus && title == editorTitleCount - 1)
            result = PullDownResult{itemChosen, cmdHelp};
        else if (title >= 0)
            result = runTitle(title, set);
    } while (result.exit == menuEscaped);
    command = result.command;
}

bool handleEditorMouse(Command &command)
{
    if (!mouseState.enabled)
        return false;
    if (!pollMouseButton()) {
        if (mouseState.wheelNotch != 0)
            turnWheel(mouseState.wheelNotch);
        showPointer();
        return mouseState.wheelNotch != 0;
    }
    int row = 0, column = 0;
    getPointer(row, column);
    bool handled = handlePress(row, column, command);
    mouseState.leftPressed = false;
    mouseState.rightPressed = false;
    showPointer();
    return handled;
}

// ---- the file manager's mouse ----------------------------------------------------
// The menu mark and bar on row 1, the list's scroll bar in the last column (rows 3 to
// 16 at 25 rows), the names of the list, the double click that opens an entry, and the
// wheel.

#include <algorithm>
#include <string>

#include "editor/core/filetype.h"
#include "editor/core/kbdmou.h"
#include "editor/core/video.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/runprog.h"
#include "editor/filemgr/scrfunc.h"
#include "editor/ui/pulldown.h"
#include "platform/files.h"
#include "platform/keycodes.h"

// Set by handleListMouse when a press completes a double click on the selected
// entry; read and cleared by handleManagerMouse.
static bool listDoubleClicked = false;

namespace {

// The list's scroll bar stands in the last column, its arrows on row 3 and on
// listBarBottomRow() (16 at 25 rows), the thumb's rows between them (4 to 15).
const int listUpArrowRow = 3;
const int listTrackTop = 4;
const uint32_t doubleClickMilliseconds = 500;
const int autoRepeatMilliseconds = 250;
const int wheelEntries = 3;     // entries one wheel notch moves the selection

// The entry the previous press on the list's names selected; -1 when the previous
// press was elsewhere (a double click needs both presses on the same entry).
int previousPressEntry = -1;

bool inListTrack(int row, int column)
{
    return column == layout.columns && row >= listTrackTop && row < listBarBottomRow();
}

// Selects the entry for a thumb released on track row r and shows its page.
void dropListThumb(int r)
{
    DirectoryList &list = directoryList;
    if (list.listCount == 0)
        return;
    int trackBottom = listBarBottomRow() - 1, track = trackBottom - listTrackTop + 1;
    long long selection = r == trackBottom ? list.listCount - 1
                                           : static_cast<long long>(r - listTrackTop) * list.listCount / track;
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
    writeChars(177, colours.scrollBarColour, start, layout.columns);
    showPointer();
    bool left = true, right = false;
    int row = start, column = layout.columns;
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

// A press in the last column: the thumb, the arrows, or paging above and below the thumb.
void pressOnListBar(int row, KeyEvent &event)
{
    if (row == directoryList.thumbRow)
        dragListThumb();
    else if (row == listUpArrowRow || row == listBarBottomRow())
        repeatListArrow(row);
    else
        event = KeyEvent{static_cast<unsigned char>(row < directoryList.thumbRow ? scanPgUp : scanPgDn), 0};
}

// The slot (0 to 49 at 25 x 80) whose name columns hold row, column; -1 for the
// gaps and outside the list area.
int listSlotAt(int row, int column)
{
    if (row <= listTopRow || row > listTopRow + layout.listRows || column < listLeftColumn || column > listRightColumn)
        return -1;
    int offset = column - listLeftColumn;
    if (offset % listSlotWidth >= 12)
        return -1;
    return offset / listSlotWidth * layout.listRows + row - listTopRow - 1;
}

// A press on a slot: a left press on the selected entry soon after a press that
// selected it completes a double click; otherwise the slot's entry is selected.
bool pressOnListSlot(int slot, int previous)
{
    DirectoryList &list = directoryList;
    int first = list.listPage * pageSize;
    bool soon = mouseState.thisClickTime - mouseState.lastClickTime < doubleClickMilliseconds;
    if (mouseState.leftPressed && soon && previous == list.listSelection && slot == list.listSelection - first) {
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

// Frames title index, runs its pull-down in mouse mode and draws the bar again; what
// it gave (menuEscaped when the pointer was dragged onto another title).
PullDownResult runTitleByMouse(int index)
{
    const MenuTitle &title = managerTitles[index];
    hidePointer();
    writeText(title.label, colours.selectColour, 1, title.firstColumn);
    writeChars(179, colours.menuFrameColour, 1, title.firstColumn);
    writeChars(179, colours.menuFrameColour, 1, title.lastColumn);
    PullDownResult result = runPullDown(index, mouseSelection, managerMenus);
    drawMenuBar(managerMenus);
    return result;
}

// The file manager's menu bar under the mouse: the title pressed opens (even when
// the button is already up again: then the pull-down waits for a click), and a drag
// onto another title opens that one. The chosen item's command is handed back.
void trackManagerBar(int column, Command &command)
{
    const PullDownResult none{nothingChosen, noCommand};
    int title = managerTitleAt(column);
    PullDownResult result = title >= 0 ? runTitleByMouse(title) : none;
    while (result.exit == menuEscaped) {
        // Where the drag left the pointer, the button still held; no event is
        // taken, so the movement that follows goes to the next pull-down.
        int row = 0;
        getPointer(row, column);
        title = row == 1 ? managerTitleAt(column) : -1;
        result = title >= 0 && mouseState.buttonHeld ? runTitleByMouse(title) : none;
    }
    command = result.command;
}

// The double-clicked entry: a directory is entered (ChDir), a program run without
// asking for parameters; any other file is handed back as File > Edit, for the
// top-level loop to edit it (the manager screen is drawn again after).
void openDoubleClicked(Command &command)
{
    std::string name;
    if (!selectedEntryName(name))
        return;
    if (directoryList.directoryMode) {
        runCommand(cmdChangeDirectory);
    } else if (namesProgram(name)) {
        runProgram(false);
    } else {
        activeMenu = scanF;
        command = cmdEdit;
    }
}

} // namespace

bool handleListMouse(int row, int column, KeyEvent &event)
{
    int previous = previousPressEntry;
    previousPressEntry = -1;
    if (row < listUpArrowRow || row > listBarBottomRow())
        return false;
    if (column == layout.columns) {
        pressOnListBar(row, event);
        return true;
    }
    int slot = listSlotAt(row, column);
    return slot >= 0 && pressOnListSlot(slot, previous);
}

bool handleManagerMouse(CommandInput &input)
{
    input = CommandInput{noCommand, KeyEvent{0, 0}};
    if (!mouseState.enabled)
        return false;
    if (!pollMouseButton()) {
        if (mouseState.wheelNotch != 0)
            scrollListByWheel(mouseState.wheelNotch);
        return false;
    }
    int row = 0, column = 0;
    getPointer(row, column);
    if (row == 1) {
        previousPressEntry = -1;
        if (column == 1)
            showProgramInfo();
        else if (onTitleWords(column, managerMenus))
            trackManagerBar(column, input.command);
    } else {
        handleListMouse(row, column, input.key);
        if (listDoubleClicked) {
            previousPressEntry = -1;
            openDoubleClicked(input.command);
        }
        listDoubleClicked = false;
    }
    mouseState.leftPressed = false;
    mouseState.rightPressed = false;
    showPointer();
    return false;
}
