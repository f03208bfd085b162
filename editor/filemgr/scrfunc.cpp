// scrfunc: the file-manager screen.
#include "editor/filemgr/scrfunc.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "editor/core/fileio.h"
#include "editor/core/kbdmou.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/runstate.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/filemgr/dirlist.h"
#include "editor/ui/pulldown.h"
#include "platform/files.h"
#include "platform/keycodes.h"

int pageSize = 50;
int listTopRow = 4;
int listLeftColumn = 3;
int listRightColumn = 78;
std::string sessionDirectory;

namespace {

const int titleGap = 24; // the blank part of the top frame that holds the title

// The frame: the title centred in the top row, the list's left side down to the
// line above the panel, the panel's sides and its bottom; the rows below the list
// keep their distance from the last row.
void drawFrame()
{
    unsigned char frame = colours.menuFrameColour;
    int width = layout.columns;
    int gap = (width - titleGap) / 2 + 1; // column 29 at 80 columns
    writeChars(213, frame, 2, 1);
    writeChars(205, frame, 2, 2, gap - 3);
    writeChars(181, frame, 2, gap - 1);
    writeChars(' ', frame, 2, gap, titleGap);
    writeChars(198, frame, 2, gap + titleGap);
    writeChars(205, frame, 2, gap + titleGap + 1, width - gap - titleGap - 1);
    writeChars(184, frame, 2, width);
    writeText("Velmar -- Version 2.00", colours.titleColour, 2, gap + 1);
    for (int row = 3; row <= listBarBottomRow(); row++)
        writeChars(179, frame, row, 1);
    writeChars(198, frame, fromBottom(17), 1);
    writeChars(205, frame, fromBottom(17), 2, width - 2);
    writeChars(181, frame, fromBottom(17), width);
    for (int row = fromBottom(18); row <= fromBottom(22); row++) {
        writeChars(179, frame, row, 1);
        writeChars(179, frame, row, width);
    }
    writeChars(212, frame, fromBottom(23), 1);
    writeChars(205, frame, fromBottom(23), 2, width - 2);
    writeChars(190, frame, fromBottom(23), width);
}

void slotPosition(int slot, int &row, int &column)
{
    row = listTopRow + 1 + slot % layout.listRows;
    column = listLeftColumn + listSlotWidth * (slot / layout.listRows);
}

} // namespace

// True when the name shows by the 8.3 columns: at most 8 characters before its first
// "." and at most 3 after it.
static bool fitsEightThree(const std::string &name, size_t dot)
{
    return dot != std::string::npos && dot <= 8 && name.size() - dot - 1 <= 3;
}

std::string cutToWidth(const std::string &text, size_t width)
{
    if (text.size() <= width)
        return text;
    return text.substr(0, width - 1) + static_cast<char>(cutNameMark);
}

std::string formatEntryName(const std::string &name)
{
    if (name == "..")
        return "previous dir";
    std::string shown(12, ' ');
    size_t dot = name.find('.');
    if (fitsEightThree(name, dot)) {
        shown.replace(0, dot, name, 0, dot);
        shown.replace(9, name.size() - dot - 1, name, dot + 1);
    } else {
        std::string cut = cutToWidth(name, 12);
        shown.replace(0, cut.size(), cut);
    }
    return shown;
}

// Sizes here are 64-bit: every three digits are grouped, not only the last six.
void groupDigits(std::string &digits)
{
    std::string grouped;
    size_t n = digits.size();
    for (size_t i = 0; i < n; i++) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    digits = grouped;
}

// Brings listPage and listSelection inside the list (they may come from the command
// line) and the selection onto the page shown.
static void clampListPosition()
{
    DirectoryList &list = directoryList;
    if (list.listPage < 0)
        list.listPage = 0;
    if (list.listPage > list.lastPage)
        list.listPage = list.lastPage;
    if (list.listSelection < 0)
        list.listSelection = 0;
    if (list.listSelection >= list.listCount)
        list.listSelection = list.listCount - 1;
    if (list.listSelection / pageSize != list.listPage)
        list.listPage = list.listSelection / pageSize;
}

// Writes the entry at sorted index k into its slot of the page shown.
static void drawEntry(int slot, int k, unsigned char attribute)
{
    int row, column;
    slotPosition(slot, row, column);
    writeText(formatEntryName(displayName(entryName(k))).c_str(), attribute, row, column);
}

int drawList(bool fromPageStart)
{
    DirectoryList &list = directoryList;
    hideCursor();
    clearArea(listTopRow, listLeftColumn, listTopRow + layout.listRows, listRightColumn);
    if (list.listCount == 0) {
        list.pageLastSlot = 0;
        return 0;
    }
    if (fromPageStart) {
        if (list.listPage < 0 || list.listPage > list.lastPage)
            list.listPage = 0;
        list.listSelection = list.listPage * pageSize;
    } else {
        clampListPosition();
    }
    int first = list.listPage * pageSize;
    int slot = 0;
    for (;; slot++) {
        int k = first + slot;
        drawEntry(slot, k, k == list.listSelection ? colours.listSelectColour : colours.textColour);
        if (slot == pageSize - 1 || k == list.listCount - 1)
            break;
    }
    list.pageLastSlot = slot;
    return slot;
}

void repaintSelection(int newSlot, int newSelection)
{
    DirectoryList &list = directoryList;
    int row, column;
    slotPosition(list.listSelection - list.listPage * pageSize, row, column);
    setAttributes(12, colours.textColour, row, column);
    slotPosition(newSlot, row, column);
    setAttributes(12, colours.listSelectColour, row, column);
    list.listSelection = newSelection;
}

// The slot a list key selects on the page shown, or -1 when it selects nothing there.
static int slotForKey(int scanCode, int slot, int lastSlot)
{
    switch (scanCode) {
    case scanUp:
        return slot > 0 ? slot - 1 : lastSlot;
    case scanDown:
        return slot < lastSlot ? slot + 1 : 0;
    case scanLeft:
        return slot >= layout.listRows ? slot - layout.listRows : -1;
    case scanRight:
        return slot < pageSize - layout.listRows && slot + layout.listRows <= lastSlot ? slot + layout.listRows : -1;
    default:
        return -1;
    }
}

void moveSelection(int scanCode)
{
    DirectoryList &list = directoryList;
    if (list.listCount == 0)
        return;
    if (scanCode == scanPgUp || scanCode == scanPgDn) {
        if (scanCode == scanPgUp)
            list.listPage = list.listPage == 0 ? list.lastPage : list.listPage - 1;
        else
            list.listPage = list.listPage >= list.lastPage ? 0 : list.listPage + 1;
        drawList(true);
        return;
    }
    int first = list.listPage * pageSize;
    int slot = slotForKey(scanCode, list.listSelection - first, list.pageLastSlot);
    if (slot >= 0)
        repaintSelection(slot, first + slot);
}

void drawThumb()
{
    drawScrollBar(3, listBarBottomRow(), layout.columns, barOnly);
    DirectoryList &list = directoryList;
    // In 64 bits: the list has no upper bound here. The thumb's rows lie between the
    // arrows (4 to 15 at 25 rows).
    int track = listBarBottomRow() - 4;
    long long offset = list.listCount == 0 ? 0 : static_cast<long long>(list.listSelection) * track / list.listCount;
    list.thumbRow = 4 + static_cast<int>(offset);
    writeChars(178, colours.scrollBarColour, list.thumbRow, layout.columns);
}

uint64_t freeBytes(char drive)
{
    return driveFreeBytes(static_cast<char>(toupper(static_cast<unsigned char>(drive))));
}

void showDirectoryInfo(bool directoriesWording)
{
    int usingRow = fromBottom(24), countRow = fromBottom(25);
    blankRow(usingRow, 1, layout.columns, colours.textColour);
    writeText("Using ", colours.titleColour, usingRow, 1);
    writeText(dirCurrent().c_str(), colours.tabMarkColour, usingRow, 7);

    int count = directoryList.listCount;
    std::string text = std::to_string(count);
    groupDigits(text);
    if (directoriesWording)
        text += count == 1 ? " Directory" : " Directories";
    else
        text += count == 1 ? " File" : " Files";
    blankRow(countRow, 1, layout.columns, colours.textColour);
    writeText(text.c_str(), colours.titleColour, countRow, 1);

    std::string free = std::to_string(freeBytes(driveCurrent()));
    groupDigits(free);
    free += " Bytes Free";
    writeText(free.c_str(), colours.titleColour, countRow, 20);
}

// The current file as "Current File:" shows it, within the frame: a path too long
// for the line shows its end, which names the file. A name saved as an absolute
// path is that path.
static std::string currentFileText()
{
    const size_t width = static_cast<size_t>(layout.columns - 17); // columns 17 to the frame
    std::string path = win->file->fileName[0] == '/' ? win->file->fileName : sessionDirectory + win->file->fileName;
    path = displayName(path);
    if (path.size() <= width)
        return path;
    return "..." + path.substr(path.size() - (width - 3));
}

void layOutList()
{
    listRightColumn = listLeftColumn + listSlotWidth * layout.listSlotColumns - 4 - 1;
    pageSize = layout.listRows * layout.listSlotColumns;
}

int listBarBottomRow()
{
    return listTopRow + layout.listRows + 2;
}

void drawManagerScreen()
{
    layOutList();
    clearScreen();
    drawMenuBar(managerMenus);
    drawFrame();
    drawScrollBar(3, listBarBottomRow(), layout.columns, barAndMenuMark);

    readDirectory(directoryList.directoryMode ? findDirectoriesAttribute : findFilesAttribute, keepListPosition);
    drawList(false);
    drawThumb();
    showDirectoryInfo(directoryList.directoryMode);

    int currentRow = fromBottom(21);
    writeText("Current File:", colours.titleColour, currentRow, 3);
    if (win->file->fileName.empty()) {
        writeText("None", colours.textColour, currentRow, 17);
    } else {
        if (!sessionDirectory.empty() && sessionDirectory.back() != '/')
            sessionDirectory += '/';
        writeText(currentFileText().c_str(), colours.textColour, currentRow, 17);
    }
}

// The program information box's clock: the local time as 24 characters.
static std::string clockText()
{
    return fileTimeText(fileTimeNow()).substr(0, 24);
}

// Writes text centred in the box's width, from column left + 1.
static void writeCentred(const char *text, int row, int left, int width)
{
    writeText(text, colours.listSelectColour, row, left + 1 + (width - static_cast<int>(strlen(text))) / 2);
}

void showProgramInfo()
{
    saveCursor();
    hideCursor();
    hidePointer();
    SavedArea saved;
    int top = centredRow(11);
    saveArea(saved, top, centredColumn(1), top + 5, centredColumn(80));
    int width = static_cast<int>(strlen(noticeLine1));
    int left = centredColumn((80 - width) / 2 - 1);
    drawBox(top, left, top + 5, left + width + 1, boxSingle, colours.menuFrameColour, colours.listSelectColour);
    writeCentred("Velmar Editor(TM)  Version 2.00.10", top + 1, left, width);
    writeCentred("OS/2 Version", top + 2, left, width);
    writeText(noticeLine1, colours.listSelectColour, top + 3, left + 1);
    int clockColumn = left + (width - 24) / 2 + 1;
    std::string shown;
    for (;;) {
        bool leftButton, rightButton;
        int row, column;
        readMouseState(leftButton, rightButton, row, column);
        if (!leftButton && !rightButton)
            break;
        std::string now = clockText();
        if (now != shown) {
            writeText(now.c_str(), colours.listSelectColour, top + 4, clockColumn);
            shown = now;
        }
    }
    hidePointer();
    restoreArea(saved);
    restoreCursor();
}
