// linkage: the line table of the active window and the only operations that
// allocate, grow, release, insert and remove its lines.
#include "editor/core/linkage.h"

#include <cstdlib>
#include <cstring>

#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"

int maxLines = defaultMaxLines;

namespace {

// The smallest multiple of 16 above n.
int roundedCapacity(int n)
{
    return 16 * ((n + 16) / 16);
}

void clearEntry(int index)
{
    win.lineTable[index].capacity = 0;
    win.lineTable[index].text = nullptr;
}

} // namespace

LineEntry *allocateLineTable()
{
    return static_cast<LineEntry *>(calloc(static_cast<size_t>(maxLines), sizeof(LineEntry)));
}

bool allocateLine(int length, int index)
{
    win.modified = true;
    if (length <= 0) {
        clearEntry(index);
        if (index == win.currentLine)
            win.currentText = nullptr;
        return true;
    }
    int capacity = roundedCapacity(length);
    char *block = static_cast<char *>(calloc(static_cast<size_t>(capacity), 1));
    if (block == nullptr)
        return false;
    win.lineTable[index].capacity = static_cast<uint16_t>(capacity);
    win.lineTable[index].text = block;
    if (index == win.currentLine)
        win.currentText = block;
    return true;
}

bool ensureLineRoom(int index, int length)
{
    LineEntry &entry = win.lineTable[index];
    win.modified = true; // room is made for a text about to change
    if (entry.capacity > length + 1)
        return true;
    if (entry.text == nullptr) {
        if (allocateLine(length + 1, index))
            return true;
        showMessage(errNotEnoughMemory);
        return false;
    }
    int capacity = roundedCapacity(length + 1);
    char *block = static_cast<char *>(realloc(entry.text, static_cast<size_t>(capacity)));
    if (block == nullptr) {
        showMessage(errNotEnoughMemory);
        return false;
    }
    entry.capacity = static_cast<uint16_t>(capacity);
    entry.text = block;
    if (index == win.currentLine)
        win.currentText = block;
    return true;
}

bool freeLineText(int index)
{
    if (win.lineTable[index].text == nullptr)
        return false;
    free(win.lineTable[index].text);
    return true;
}

void releaseCurrentLine()
{
    win.modified = true;
    if (freeLineText(win.currentLine)) {
        clearEntry(win.currentLine);
        win.currentText = nullptr;
    }
}

void releaseAllLines()
{
    for (int i = 0; i < win.lineCount; i++) {
        freeLineText(i);
        clearEntry(i);
    }
    win.lineCount = 0;
}

bool insertLineAfter(int index)
{
    // A new line past the table (an index beyond the file) is refused the same way.
    if (win.lineCount + 1 > maxLines || index + 1 >= maxLines) {
        showMessage(errNoMoreLines);
        return false;
    }
    win.modified = true;
    int newIndex = index + 1;
    int oldCount = win.lineCount;
    win.lineCount++;
    if (newIndex < oldCount)
        memmove(&win.lineTable[newIndex + 1], &win.lineTable[newIndex],
                static_cast<size_t>(oldCount - newIndex) * sizeof(LineEntry));
    clearEntry(newIndex);
    return true;
}

void removeLine(int index)
{
    win.modified = true;
    // The records below index + 1 move up by one. Only records inside the table
    // move: when the table is full there is no empty record past the file to move
    // up, so the freed last entry is cleared below instead.
    if (index != win.lineCount - 1 && index + 1 < win.lineCount)
        memmove(&win.lineTable[index + 1], &win.lineTable[index + 2],
                static_cast<size_t>(win.lineCount - index - 2) * sizeof(LineEntry));
    win.lineCount--;
    clearEntry(win.lineCount);
}

void deleteLineAt(int index)
{
    freeLineText(index);
    if (index + 1 < win.lineCount)
        win.lineTable[index] = win.lineTable[index + 1];
    removeLine(index);
}

int lineLength(int index)
{
    const char *text = win.lineTable[index].text;
    return text == nullptr ? 0 : static_cast<int>(strlen(text));
}

void extendFileToCursor()
{
    if (win.currentLine >= win.lineCount) {
        win.lineCount = win.currentLine + 1;
        win.modified = true;
    }
}

void countEmptyFileAsLine()
{
    if (win.lineCount == 0)
        win.lineCount = 1;
}
