// linkage: the line table of the active window and the only operations that
// allocate, grow, release, insert and remove its lines.
#include "editor/core/linkage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"

int maxLines = defaultMaxLines;

namespace {

// The smallest multiple of 16 above n.
int roundedCapacity(int n)
{
    return 16 * ((n + 16) / 16);
}

void clearEntry(int index)
{
    win->file->lineTable[index] = LineEntry{0, 0, 0, nullptr};
}

// Gives the entry a new zero-filled block of the smallest multiple of 16 above
// length; false when memory is exhausted. Its original is forgotten.
bool giveStorage(int length, int index)
{
    int capacity = roundedCapacity(length);
    char *block = static_cast<char *>(calloc(static_cast<size_t>(capacity), 1));
    if (block == nullptr)
        return false;
    win->file->lineTable[index] = LineEntry{static_cast<uint16_t>(capacity), 0, 0, block};
    if (index == win->currentLine)
        win->currentText = block;
    return true;
}

} // namespace

LineEntry *allocateLineTable()
{
    return static_cast<LineEntry *>(calloc(static_cast<size_t>(maxLines), sizeof(LineEntry)));
}

bool allocateLine(int length, int index)
{
    win->file->modified = true;
    if (length <= 0) {
        clearEntry(index);
        if (index == win->currentLine)
            win->currentText = nullptr;
        return true;
    }
    return giveStorage(length, index);
}

LineResult ensureLineRoom(int index, int length)
{
    noteLineChange(index);
    LineEntry &entry = win->file->lineTable[index];
    win->file->modified = true; // room is made for a text about to change
    if (entry.capacity > length + 1)
        return LineResult::done;
    if (entry.text == nullptr)
        return allocateLine(length + 1, index) ? LineResult::done : LineResult::noMemory;
    int capacity = roundedCapacity(length + 1);
    char *block = static_cast<char *>(realloc(entry.text, static_cast<size_t>(capacity)));
    if (block == nullptr)
        return LineResult::noMemory;
    entry.capacity = static_cast<uint16_t>(capacity);
    entry.text = block;
    if (index == win->currentLine)
        win->currentText = block;
    return LineResult::done;
}

bool freeLineText(int index)
{
    if (win->file->lineTable[index].text == nullptr)
        return false;
    free(win->file->lineTable[index].text);
    return true;
}

void clearLineEntry(int index)
{
    clearEntry(index);
}

void releaseCurrentLine()
{
    noteLineChange(win->currentLine);
    win->file->modified = true;
    if (freeLineText(win->currentLine)) {
        clearEntry(win->currentLine);
        win->currentText = nullptr;
    }
}

void releaseAllLines()
{
    clearUndoHistory(); // the text goes, and what was done to it
    for (int i = 0; i < win->file->lineCount; i++) {
        freeLineText(i);
        clearEntry(i);
    }
    win->file->lineCount = 0;
}

LineResult insertLineAfter(int index)
{
    // A new line past the table (an index beyond the file) is refused the same way.
    if (win->file->lineCount + 1 > maxLines || index + 1 >= maxLines)
        return LineResult::tableFull;
    win->file->modified = true;
    int newIndex = index + 1;
    int oldCount = win->file->lineCount;
    win->file->lineCount++;
    if (newIndex < oldCount)
        memmove(&win->file->lineTable[newIndex + 1], &win->file->lineTable[newIndex],
                static_cast<size_t>(oldCount - newIndex) * sizeof(LineEntry));
    clearEntry(newIndex);
    noteLinesInserted(newIndex, 1);
    return LineResult::done;
}

void removeLine(int index)
{
    win->file->modified = true;
    // The records below index + 1 move up by one. Only records inside the table
    // move: when the table is full there is no empty record past the file to move
    // up, so the freed last entry is cleared below instead.
    if (index != win->file->lineCount - 1 && index + 1 < win->file->lineCount)
        memmove(&win->file->lineTable[index + 1], &win->file->lineTable[index + 2],
                static_cast<size_t>(win->file->lineCount - index - 2) * sizeof(LineEntry));
    win->file->lineCount--;
    clearEntry(win->file->lineCount);
}

void deleteLineAt(int index)
{
    noteLinesRemoved(index, 1);
    freeLineText(index);
    if (index + 1 < win->file->lineCount)
        win->file->lineTable[index] = win->file->lineTable[index + 1];
    removeLine(index);
}

int lineLength(int index)
{
    const char *text = win->file->lineTable[index].text;
    return text == nullptr ? 0 : static_cast<int>(strlen(text));
}

void refreshCurrentLine()
{
    win->currentText = win->file->lineTable[win->currentLine].text;
    win->currentLength = lineLength(win->currentLine);
}

void extendFileToCursor()
{
    if (win->currentLine >= win->file->lineCount) {
        noteLineCount();
        win->file->lineCount = win->currentLine + 1;
        win->file->modified = true;
    }
}

void countEmptyFileAsLine()
{
    if (win->file->lineCount == 0) {
        noteLineCount();
        win->file->lineCount = 1;
    }
}

bool storeReadLine(int index, const char *text, int length)
{
    if (length <= 0) {
        clearEntry(index);
        if (index == win->currentLine)
            win->currentText = nullptr;
        return true;
    }
    if (!giveStorage(length, index))
        return false;
    memcpy(win->file->lineTable[index].text, text, static_cast<size_t>(length));
    return true;
}

void setLineOriginal(int index, size_t start, size_t length)
{
    LineEntry &entry = win->file->lineTable[index];
    bool fits = length > 0 && length <= longestOriginal && start <= UINT32_MAX;
    entry.originalStart = fits ? static_cast<uint32_t>(start) : 0;
    entry.originalLength = fits ? static_cast<uint16_t>(length) : 0;
}

bool lineOriginal(int index, const char *&bytes, size_t &length)
{
    const LineEntry &entry = win->file->lineTable[index];
    length = entry.originalLength;
    if (length == 0 || entry.originalStart + length > win->file->original.bytes.size())
        return false;
    bytes = win->file->original.bytes.data() + entry.originalStart;
    return true;
}

void copyLineOriginal(int from, int to)
{
    win->file->lineTable[to].originalStart = win->file->lineTable[from].originalStart;
    win->file->lineTable[to].originalLength = win->file->lineTable[from].originalLength;
}

void forgetOriginals()
{
    win->file->original = OriginalText{};
    for (int i = 0; i < win->file->lineCount; i++)
        win->file->lineTable[i].originalLength = 0;
}

char *allocateLineBlock(int length)
{
    return static_cast<char *>(calloc(static_cast<size_t>(roundedCapacity(length)), 1));
}

void releaseLineBlock(char *block)
{
    free(block);
}

void putLine(int index, char *block, int length, uint32_t originalStart, uint16_t originalLength)
{
    freeLineText(index);
    uint16_t capacity = block == nullptr ? 0 : static_cast<uint16_t>(roundedCapacity(length));
    win->file->lineTable[index] = LineEntry{capacity, originalLength, originalStart, block};
    if (index == win->currentLine)
        win->currentText = block;
}

LineResult openLineGap(int at, int count)
{
    int oldCount = win->file->lineCount;
    if (count <= 0)
        return LineResult::done;
    if (oldCount + count > maxLines || at + count > maxLines || at > oldCount)
        return LineResult::tableFull;
    memmove(&win->file->lineTable[at + count], &win->file->lineTable[at],
            static_cast<size_t>(oldCount - at) * sizeof(LineEntry));
    for (int i = at; i < at + count; i++)
        clearEntry(i);
    win->file->lineCount += count;
    win->file->modified = true;
    return LineResult::done;
}

void closeLineGap(int at, int count)
{
    int oldCount = win->file->lineCount;
    count = std::min(count, oldCount - at);
    if (count <= 0)
        return;
    for (int i = at; i < at + count; i++)
        freeLineText(i);
    memmove(&win->file->lineTable[at], &win->file->lineTable[at + count],
            static_cast<size_t>(oldCount - at - count) * sizeof(LineEntry));
    for (int i = oldCount - count; i < oldCount; i++)
        clearEntry(i);
    win->file->lineCount -= count;
    win->file->modified = true;
}
