// scrfunc: the file-manager screen.
#include "editor/filemgr/scrfunc.h"

#include <cstdio>

#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/filemgr/dirlist.h"
#include "editor/ui/pulldown.h"
#include "platform/files.h"

int pageSize = 50;
int listTopRow = 4;
int listLeftColumn = 3;
int listRightColumn = 78;
std::string sessionDirectory;

namespace {

const unsigned char menuMark = 240;

void putChar(int row, int column, unsigned char ch, unsigned char attribute)
{
    Cell cell{ch, attribute};
    writeCells(&cell, row, column, 1);
}

void putRun(int row, int column, int count, unsigned char ch, unsigned char attribute)
{
    for (int i = 0; i < count; i++)
        putChar(row, column + i, ch, attribute);
}

void drawFrame()
{
    unsigned char frame = colours.menuFrameColour;
    putChar(2, 1, 213, frame);
    putRun(2, 2, 26, 205, frame);
    putChar(2, 28, 181, frame);
    putRun(2, 29, 24, ' ', frame);
    putChar(2, 53, 198, frame);
    putRun(2, 54, 26, 205, frame);
    putChar(2, 80, 184, frame);
    writeText("Velmar -- Version 2.00", colours.titleColour, 2, 30);
    for (int row = 3; row <= 16; row++)
        putChar(row, 1, 179, frame);
    putChar(17, 1, 198, frame);
    putRun(17, 2, 78, 205, frame);
    putChar(17, 80, 181, frame);
    for (int row = 18; row <= 22; row++) {
        putChar(row, 1, 179, frame);
        putChar(row, 80, 179, frame);
    }
    putChar(23, 1, 212, frame);
    putRun(23, 2, 78, 205, frame);
    putChar(23, 80, 190, frame);
}

// The list's scroll bar: arrows at rows 3 and 16, the track between.
void drawListScrollBar()
{
    putChar(3, 80, 24, colours.scrollBarColour);
    for (int row = 4; row <= 15; row++)
        putChar(row, 80, 177, colours.scrollBarColour);
    putChar(16, 80, 25, colours.scrollBarColour);
}

void slotPosition(int slot, int &row, int &column)
{
    row = listTopRow + 1 + slot % 10;
    column = listLeftColumn + 16 * (slot / 10);
}

} // namespace

std::string formatEntryName(const std::string &name)
{
    if (name == "..")
        return "previous dir";
    std::string shown(12, ' ');
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    for (size_t i = 0; i < base.size() && i < 8; i++)
        shown[i] = base[i];
    if (dot == std::string::npos) {
        // A name without a dot shows as itself, cut to the slot.
        for (size_t i = 8; i < name.size() && i < 12; i++)
            shown[i] = name[i];
        return shown;
    }
    std::string extension = name.substr(dot + 1);
    for (size_t i = 0; i < extension.size() && i < 3; i++)
        shown[9 + i] = extension[i];
    return shown;
}

void groupDigits(std::string &digits)
{
    size_t n = digits.size();
    if (n > 6) {
        digits.insert(n - 6, ",");
        digits.insert(digits.size() - 3, ",");
    } else if (n > 3) {
        digits.insert(n - 3, ",");
    }
}

int drawList(bool fromPageStart)
{
    DirectoryList &list = directoryList;
    hideCursor();
    clearArea(listTopRow, listLeftColumn, listTopRow + 10, listRightColumn);
    if (list.listCount == 0)
        return 0;
    if (fromPageStart) {
        list.listSelection = list.listPage * pageSize;
    } else if (list.listSelection >= list.listCount) {
        list.listSelection = list.listCount - 1;
        if (list.listPage > list.lastPage)
            list.listPage = list.lastPage;
    }
    int slot = 0;
    for (;; slot++) {
        int k = list.listPage * pageSize + slot;
        if (k >= list.listCount)
            break;
        int row, column;
        slotPosition(slot, row, column);
        unsigned char attribute = k == list.listSelection ? colours.listSelectColour : colours.textColour;
        writeText(formatEntryName(entryName(k)).c_str(), attribute, row, column);
        if (slot == pageSize - 1 || k == list.listCount - 1)
            break;
    }
    list.pageLastSlot = slot;
    return slot;
}

void drawThumb()
{
    drawListScrollBar();
    DirectoryList &list = directoryList;
    list.thumbRow = list.listCount == 0 ? 4 : 4 + (list.listSelection * 12) / list.listCount;
    putChar(list.thumbRow, 80, 178, colours.scrollBarColour);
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

    std::string free = std::to_string(driveFreeBytes(driveCurrent()));
    groupDigits(free);
    free += " Bytes Free";
    writeText(free.c_str(), colours.titleColour, 25, 20);
}

void drawManagerScreen()
{
    rightColumn = 80;
    clearScreen();
    drawMenuBar(false);
    drawFrame();
    rightColumn = 79;
    drawListScrollBar();
    putChar(1, 1, menuMark, colours.scrollBarColour);

    readDirectory(directoryList.directoryMode ? 16 : 0, false);
    drawList(false);
    drawThumb();
    showDirectoryInfo(directoryList.directoryMode);

    writeText("Current File:", colours.titleColour, 21, 3);
    if (fileName.empty()) {
        writeText("None", colours.textColour, 21, 17);
    } else {
        if (!sessionDirectory.empty() && sessionDirectory.back() != '/')
            sessionDirectory += '/';
        writeText((sessionDirectory + fileName).c_str(), colours.textColour, 21, 17);
    }
}
