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

void drawFrame()
{
    unsigned char frame = colours.menuFrameColour;
    writeChars(213, frame, 2, 1);
    writeChars(205, frame, 2, 2, 26);
    writeChars(181, frame, 2, 28);
    writeChars(' ', frame, 2, 29, 24);
    writeChars(198, frame, 2, 53);
    writeChars(205, frame, 2, 54, 26);
    writeChars(184, frame, 2, 80);
    writeText("Velmar -- Version 2.00", colours.titleColour, 2, 30);
    for (int row = 3; row <= 16; row++)
        writeChars(179, frame, row, 1);
    writeChars(198, frame, 17, 1);
    writeChars(205, frame, 17, 2, 78);
    writeChars(181, frame, 17, 80);
    for (int row = 18; row <= 22; row++) {
        writeChars(179, frame, row, 1);
        writeChars(179, frame, row, 80);
    }
    writeChars(212, frame, 23, 1);
    writeChars(205, frame, 23, 2, 78);
    writeChars(190, frame, 23, 80);
}

void slotPosition(int slot, int &row, int &column)
{
    row = listTopRow + 1 + slot % 10;
    column = listLeftColumn + 16 * (slot / 10);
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
    clearArea(listTopRow, listLeftColumn, listTopRow + 10, listRightColumn);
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
        return slot > 9 ? slot - 10 : -1;
    case scanRight:
        return slot < 40 && slot + 10 <= lastSlot ? slot + 10 : -1;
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
    drawScrollBar(3, 16, 80, barOnly);
    DirectoryList &list = directoryList;
    // In 64 bits: the list has no upper bound here.
    long long offset = list.listCount == 0 ? 0 : static_cast<long long>(list.listSelection) * 12 / list.listCount;
    list.thumbRow = 4 + static_cast<int>(offset);
    writeChars(178, colours.scrollBarColour, list.thumbRow, 80);
}

uint64_t freeBytes(char drive)
{
    return driveFreeBytes(static_cast<char>(toupper(static_cast<unsigned char>(drive))));
}

void showDirectoryInfo(bool directoriesWording)
{
    blankRow(24, 1, 80, colours.textColour);
    writeText("Using ", colours.titleColour, 24, 1);
    writeText(dirCurrent().c_str(), colours.tabMarkColour, 24, 7);

    int count = directoryList.listCount;
    std::string text = std::to_string(count);
    groupDigits(text);
    if (directoriesWording)
        text += count == 1 ? " Directory" : " Directories";
    else
        text += count == 1 ? " File" : " Files";
    blankRow(25, 1, 80, colours.textColour);
    writeText(text.c_str(), colours.titleColour, 25, 1);

    std::string free = std::to_string(freeBytes(driveCurrent()));
    groupDigits(free);
    free += " Bytes Free";
    writeText(free.c_str(), colours.titleColour, 25, 20);
}

// The current file as "Current File:" shows it, within the frame: a path too long
// for the line shows its end, which names the file. A name saved as an absolute
// path is that path.
static std::string currentFileText()
{
    const size_t width = 63; // columns 17 to 79
    std::string path = win->file->fileName[0] == '/' ? win->file->fileName : sessionDirectory + win->file->fileName;
    path = displayName(path);
    if (path.size() <= width)
        return path;
    return "..." + path.substr(path.size() - (width - 3));
}

void drawManagerScreen()
{
    clearScreen();
    drawMenuBar(managerMenus);
    drawFrame();
    drawScrollBar(3, 16, 80, barAndMenuMark);

    readDirectory(directoryList.directoryMode ? findDirectoriesAttribute : findFilesAttribute, keepListPosition);
    drawList(false);
    drawThumb();
    showDirectoryInfo(directoryList.directoryMode);

    writeText("Current File:", colours.titleColour, 21, 3);
    if (win->file->fileName.empty()) {
        writeText("None", colours.textColour, 21, 17);
    } else {
        if (!sessionDirectory.empty() && sessionDirectory.back() != '/')
            sessionDirectory += '/';
        writeText(currentFileText().c_str(), colours.textColour, 21, 17);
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
    saveArea(saved, 11, 1, 16, 80);
    int width = static_cast<int>(strlen(noticeLine1));
    int left = (80 - width) / 2 - 1;
    drawBox(11, left, 16, left + width + 1, boxSingle, colours.menuFrameColour, colours.listSelectColour);
    writeCentred("Velmar Editor(TM)  Version 2.00.10", 12, left, width);
    writeCentred("OS/2 Version", 13, left, width);
    writeText(noticeLine1, colours.listSelectColour, 14, left + 1);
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
            writeText(now.c_str(), colours.listSelectColour, 15, clockColumn);
            shown = now;
        }
    }
    hidePointer();
    restoreArea(saved);
    restoreCursor();
}
