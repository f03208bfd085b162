// scrfunc: the file-manager screen.
#include "editor/filemgr/scrfunc.h"

#include <cstdio>

#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/filemgr/dirlist.h"
#include "editor/ui/pulldown.h"
#include "platform/files.h"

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
    drawScrollBar(3, 16, 80, false, 0, 0);
    DirectoryList &list = directoryList;
    list.thumbRow = list.listCount == 0 ? 4 : 4 + (list.listSelection * 12) / list.listCount;
    writeChars(178, colours.scrollBarColour, list.thumbRow, 80);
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
    drawScrollBar(3, 16, 80, true, 1, 1);

    readDirectory(directoryList.directoryMode ? 16 : 0, false);
    drawList(false);
    drawThumb();
    showDirectoryInfo(directoryList.directoryMode);

    writeText("Current File:", colours.titleColour, 21, 3);
    if (win.fileName.empty()) {
        writeText("None", colours.textColour, 21, 17);
    } else {
        if (!sessionDirectory.empty() && sessionDirectory.back() != '/')
            sessionDirectory += '/';
        writeText((sessionDirectory + win.fileName).c_str(), colours.textColour, 21, 17);
    }
}
