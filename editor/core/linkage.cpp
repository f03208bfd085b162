// linkage: the line table of the active window and the only operations that
// allocate, grow, release, insert and remove its lines.
#include "editor/core/linkage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"

int maxLines = defaultMaxLines;

namespace {

const int firstTableSize = 64;   // entries of a new table
const LineEntry emptyEntry{0, 0, 0, nullptr}; // every entry past those allocated

// The smallest multiple of 16 above n.
int roundedCapacity(int n)
{
    return 16 * ((n + 16) / 16);
}

// An entry past those allocated is empty already.
void clearEntry(int index)
{
    if (index < win->file->tableSize)
        win->file->lineTable[index] = emptyEntry;
}

// Gives the entry a new zero-filled block of the smallest multiple of 16 above
// length; false when memory is exhausted. Its original is forgotten.
bool giveStorage(int length, int index)
{
    int capacity = roundedCapacity(length);
    if (!reserveLines(index + 1))
        return false;
    char *block = static_cast<char *>(calloc(static_cast<size_t>(capacity), 1));
    if (block == nullptr)
        return false;
    win->file->lineTable[index] = LineEntry{static_cast<uint16_t>(capacity), 0, 0, block};
    if (index == win->currentLine)
        win->currentText = block;
    return true;
}

// ---- blocks of lines read ----------------------------------------------------------
// The lines read from a file take their storage from one heap block per block of
// the file read, carved in pieces of their capacity, instead of one block each: a
// piece is released by counting it off its block, and the block goes with its last
// piece. A piece grown later moves to a block of its own.

struct LineBlock {
    char *start;
    size_t size;
    int pieces; // the pieces still in use
};

std::vector<LineBlock> lineBlocks; // sorted by start
char *carveNext = nullptr;         // the room left in the block being carved
char *carveEnd = nullptr;
size_t carveBlock = 0;             // its place in lineBlocks
bool carveInPlace = false;         // its lines are stored where they stand in it

// The block that holds text; lineBlocks.size() when none does (its own heap block).
size_t blockHolding(const char *text)
{
    auto after = std::upper_bound(lineBlocks.begin(), lineBlocks.end(), text,
                                  [](const char *t, const LineBlock &b) { return std::less<const char *>()(t, b.start); });
    if (after == lineBlocks.begin())
        return lineBlocks.size();
    const LineBlock &b = *(after - 1);
    bool inside = std::less<const char *>()(text, b.start + b.size);
    return inside ? static_cast<size_t>(after - 1 - lineBlocks.begin()) : lineBlocks.size();
}

// Lets go of the block at k when it holds no piece and is not being carved.
void dropBlockIfEmpty(size_t k)
{
    if (lineBlocks[k].pieces > 0 || (carveNext != nullptr && k == carveBlock))
        return;
    free(lineBlocks[k].start);
    lineBlocks.erase(lineBlocks.begin() + static_cast<std::ptrdiff_t>(k));
    if (carveNext != nullptr && carveBlock > k)
        carveBlock--;
}

// Releases a line's storage, a piece of a block or a heap block of its own.
void releaseStorage(char *text)
{
    size_t k = lineBlocks.empty() ? 0 : blockHolding(text);
    if (k == lineBlocks.size()) {
        free(text);
        return;
    }
    lineBlocks[k].pieces--;
    dropBlockIfEmpty(k);
}

// The storage text (of capacity bytes) grown to capacity bytes, its bytes kept: a
// piece of a block moves to a heap block of its own. Null (text as it was) when
// memory is exhausted.
char *grownStorage(char *text, int oldCapacity, int capacity)
{
    size_t k = lineBlocks.empty() ? 0 : blockHolding(text);
    if (k == lineBlocks.size())
        return static_cast<char *>(realloc(text, static_cast<size_t>(capacity)));
    char *block = static_cast<char *>(malloc(static_cast<size_t>(capacity)));
    if (block == nullptr)
        return nullptr;
    memcpy(block, text, static_cast<size_t>(oldCapacity));
    lineBlocks[k].pieces--;
    dropBlockIfEmpty(k);
    return block;
}

// A piece of capacity bytes of the block being carved; null when it has no room.
char *carvePiece(int capacity)
{
    if (carveNext == nullptr || carveEnd - carveNext < capacity)
        return nullptr;
    char *piece = carveNext;
    carveNext += capacity;
    lineBlocks[carveBlock].pieces++;
    return piece;
}

} // namespace

namespace {

// Lines are carved from the bytes at start (a block from malloc) from now on.
void carveFrom(char *start, size_t bytes, bool inPlace)
{
    LineBlock block{start, bytes, 0};
    auto at = std::upper_bound(lineBlocks.begin(), lineBlocks.end(), start,
                               [](const char *t, const LineBlock &b) { return std::less<const char *>()(t, b.start); });
    carveBlock = static_cast<size_t>(at - lineBlocks.begin());
    lineBlocks.insert(at, block);
    carveNext = start;
    carveEnd = start + bytes;
    carveInPlace = inPlace;
}

} // namespace

void beginLineBlock(size_t bytes)
{
    endLineBlock();
    char *start = bytes == 0 ? nullptr : static_cast<char *>(malloc(bytes));
    if (start != nullptr) // else the lines take blocks of their own
        carveFrom(start, bytes, false);
}

void beginLineBlockIn(char *bytes, size_t size)
{
    endLineBlock();
    if (bytes != nullptr && size > 0)
        carveFrom(bytes, size, true);
}

bool endLineBlock()
{
    if (carveNext == nullptr)
        return false;
    bool holdsLines = lineBlocks[carveBlock].pieces > 0;
    if (carveInPlace && !holdsLines) // the bytes stay the caller's
        lineBlocks.erase(lineBlocks.begin() + static_cast<std::ptrdiff_t>(carveBlock));
    carveNext = carveEnd = nullptr;
    if (!carveInPlace)
        dropBlockIfEmpty(carveBlock);
    carveInPlace = false;
    return holdsLines;
}

bool allocateLineTable(TextTable &text)
{
    int size = std::min(firstTableSize, std::max(maxLines, 1));
    text.lineTable = static_cast<LineEntry *>(calloc(static_cast<size_t>(size), sizeof(LineEntry)));
    text.tableSize = text.lineTable == nullptr ? 0 : size;
    return text.lineTable != nullptr;
}

void freeLineTable(TextTable &text)
{
    free(text.lineTable);
    text.lineTable = nullptr;
    text.tableSize = 0;
}

bool reserveLines(int count)
{
    TextTable &text = *win->file;
    if (count <= text.tableSize)
        return true;
    if (count > maxLines)
        return false;
    // Doubling keeps a file read line by line from copying its table more than a
    // few times. The new table comes zeroed (an empty entry is all zero) from calloc, which for a
    // large one gives pages that are only taken once an entry is written, so room
    // reserved ahead of the lines costs no memory until they come.
    int size = std::min(std::max(count, 2 * text.tableSize), std::max(maxLines, count));
    auto *grown = static_cast<LineEntry *>(calloc(static_cast<size_t>(size), sizeof(LineEntry)));
    if (grown == nullptr)
        return false;
    if (text.tableSize > 0)
        memcpy(grown, text.lineTable, static_cast<size_t>(text.tableSize) * sizeof(LineEntry));
    free(text.lineTable);
    text.lineTable = grown;
    text.tableSize = size;
    return true;
}

const LineEntry &lineEntry(int index)
{
    return index >= 0 && index < win->file->tableSize ? win->file->lineTable[index] : emptyEntry;
}

char *lineText(int index)
{
    return lineEntry(index).text;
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
    win->file->modified = true; // room is made for a text about to change
    if (lineText(index) == nullptr)
        return allocateLine(length + 1, index) ? LineResult::done : LineResult::noMemory;
    LineEntry &entry = win->file->lineTable[index];
    if (entry.capacity > length + 1)
        return LineResult::done;
    int capacity = roundedCapacity(length + 1);
    char *block = grownStorage(entry.text, entry.capacity, capacity);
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
    char *text = lineText(index);
    if (text == nullptr)
        return false;
    releaseStorage(text);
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
    if (!reserveLines(std::max(win->file->lineCount + 1, index + 2)))
        return LineResult::noMemory;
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

LineResult openLines(int first, int count)
{
    TextTable &text = *win->file;
    int end = std::max(text.lineCount, first) + count; // entries in use once it is open
    if (count <= 0 || first < 0 || end > maxLines)
        return LineResult::tableFull;
    if (!reserveLines(end))
        return LineResult::noMemory;
    text.modified = true;
    int after = std::max(text.lineCount - first, 0);
    if (after > 0)
        memmove(&text.lineTable[first + count], &text.lineTable[first], static_cast<size_t>(after) * sizeof(LineEntry));
    std::fill(text.lineTable + first, text.lineTable + first + count, emptyEntry);
    return LineResult::done;
}

void closeLines(int first, int count)
{
    TextTable &text = *win->file;
    int stop = std::min(first + count, text.lineCount); // the first record after those closed
    if (count <= 0 || first < 0 || first >= stop)
        return;
    text.modified = true;
    int after = text.lineCount - stop;
    if (after > 0)
        memmove(&text.lineTable[first], &text.lineTable[stop], static_cast<size_t>(after) * sizeof(LineEntry));
    std::fill(text.lineTable + text.lineCount - (stop - first), text.lineTable + text.lineCount, emptyEntry);
}

void rotateLines(int first, int middle, int end)
{
    if (first < 0 || !(first <= middle && middle <= end) || end > win->file->tableSize)
        return;
    win->file->modified = true;
    LineEntry *table = win->file->lineTable;
    std::rotate(table + first, table + middle, table + end);
}

void reorderLines(int first, const int *order, int count)
{
    if (count <= 0 || first < 0 || first + count > win->file->tableSize)
        return;
    noteLinesArranged(first, order, count);
    win->file->modified = true;
    std::vector<LineEntry> lines(win->file->lineTable + first, win->file->lineTable + first + count);
    for (int k = 0; k < count; k++)
        win->file->lineTable[first + k] = lines[static_cast<size_t>(order[k])];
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
    const char *text = lineText(index);
    return text == nullptr ? 0 : static_cast<int>(strlen(text));
}

void refreshCurrentLine()
{
    win->currentText = lineText(win->currentLine);
    win->currentLength = lineLength(win->currentLine);
}

bool extendFileToCursor()
{
    if (win->currentLine < win->file->lineCount)
        return true;
    if (!reserveLines(win->currentLine + 1))
        return false;
    noteLineCount();
    win->file->lineCount = win->currentLine + 1;
    win->file->modified = true;
    return true;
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
    if (!reserveLines(index + 1))
        return false;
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

namespace {

// A plain line's originalLength: the marks and the bytes of its text and line end
// (1 for LF, 2 for CR LF).
uint16_t plainRecordLength(int textLength, int lineEnd)
{
    return static_cast<uint16_t>(plainLineMark | (lineEnd == 2 ? plainCrLfMark : 0) | (textLength + lineEnd));
}

// Stores the line where its text stands in the block carved in place (its line end
// made its terminator); false when the text lies outside it.
bool storeInPlace(int index, const char *text, int length)
{
    const LineBlock &block = lineBlocks[carveBlock];
    std::less<const char *> before;
    if (before(text, block.start) || !before(text + length, block.start + block.size))
        return false;
    char *piece = block.start + (text - block.start);
    piece[length] = '\0';
    lineBlocks[carveBlock].pieces++;
    win->file->lineTable[index] = LineEntry{static_cast<uint16_t>(length + 1), 0, 0, piece};
    if (index == win->currentLine)
        win->currentText = piece;
    return true;
}

} // namespace

bool storeCarvedLine(int index, const char *text, int length)
{
    if (carveInPlace && length > 0 && index < win->file->tableSize && storeInPlace(index, text, length))
        return true;
    int capacity = roundedCapacity(length);
    char *piece = length > 0 && index < win->file->tableSize && !carveInPlace ? carvePiece(capacity) : nullptr;
    if (piece == nullptr)
        return storeReadLine(index, text, length);
    // Zero from the text's end to the piece's (the last 16 bytes cover it), as a
    // block of its own would be.
    memset(piece + capacity - 16, 0, 16);
    memcpy(piece, text, static_cast<size_t>(length));
    LineEntry &entry = win->file->lineTable[index];
    entry = LineEntry{static_cast<uint16_t>(capacity), 0, 0, piece};
    if (index == win->currentLine)
        win->currentText = piece;
    return true;
}

bool storePlainLinesInPlace(int index, char *text, const size_t *ends, size_t count, size_t start)
{
    TextTable &file = *win->file;
    size_t base = file.original.plainBase;
    const LineBlock *block = carveInPlace ? &lineBlocks[carveBlock] : nullptr;
    bool fits = block != nullptr && count > 0 && index >= 0 && count <= static_cast<size_t>(file.tableSize - index) &&
                text == block->start && ends[count - 1] < block->size && start + ends[count - 1] < UINT32_MAX - base;
    for (size_t k = 0, at = 0; fits && k < count; at = ends[k++] + 1)
        fits = ends[k] - at <= static_cast<size_t>(maxLineLength);
    if (!fits)
        return false;
    LineEntry *entry = file.lineTable + index;
    int pieces = 0;
    for (size_t k = 0, at = 0; k < count; at = ends[k++] + 1, entry++) {
        auto length = static_cast<uint16_t>(ends[k] - at);
        bool empty = length == 0;
        text[ends[k]] = '\0';
        pieces += empty ? 0 : 1;
        *entry = LineEntry{static_cast<uint16_t>(empty ? 0 : length + 1), plainRecordLength(length, 1),
                           static_cast<uint32_t>(base + start + at), empty ? nullptr : text + at};
    }
    lineBlocks[carveBlock].pieces += pieces;
    if (win->currentLine >= index && static_cast<size_t>(win->currentLine - index) < count)
        win->currentText = file.lineTable[win->currentLine].text;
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
    const LineEntry &entry = lineEntry(index);
    length = entry.originalLength;
    if ((entry.originalLength & plainLineMark) != 0)
        return false;
    if (length == 0 || entry.originalStart + length > win->file->original.bytes.size())
        return false;
    bytes = win->file->original.bytes.data() + entry.originalStart;
    return true;
}

void setPlainLine(int index, size_t start, int textLength, int lineEnd)
{
    LineEntry &entry = win->file->lineTable[index];
    size_t base = win->file->original.plainBase;
    bool fits = textLength >= 0 && textLength <= maxLineLength && start <= UINT32_MAX - base;
    entry.originalStart = fits ? static_cast<uint32_t>(base + start) : 0;
    entry.originalLength = fits ? plainRecordLength(textLength, lineEnd) : 0;
}

int plainLineEnd(int index, int &textLength)
{
    const LineEntry &entry = lineEntry(index);
    const OriginalText &original = win->file->original;
    if ((entry.originalLength & plainLineMark) == 0 || !original.plainLines || entry.originalStart < original.plainBase)
        return 0;
    int lineEnd = (entry.originalLength & plainCrLfMark) != 0 ? 2 : 1;
    textLength = (entry.originalLength & originalLengthBits) - lineEnd;
    return lineEnd;
}

size_t plainLineStart(int index)
{
    return lineEntry(index).originalStart - win->file->original.plainBase;
}

void copyLineOriginal(int from, int to)
{
    if (to >= win->file->tableSize)
        return;
    win->file->lineTable[to].originalStart = lineEntry(from).originalStart;
    win->file->lineTable[to].originalLength = lineEntry(from).originalLength;
}

void forgetOriginals()
{
    // The plain records the history holds stay those of the text before.
    OriginalText &original = win->file->original;
    uint32_t base = static_cast<uint32_t>(std::min<size_t>(size_t{original.plainBase} + original.textLength, UINT32_MAX));
    original = OriginalText{};
    original.plainBase = base;
    for (int i = 0; i < std::min(win->file->lineCount, win->file->tableSize); i++)
        win->file->lineTable[i].originalLength = 0;
}

char *allocateLineBlock(int length)
{
    return static_cast<char *>(calloc(static_cast<size_t>(roundedCapacity(length)), 1));
}

void releaseLineBlock(char *block)
{
    if (block != nullptr)
        releaseStorage(block);
}

void putLine(int index, char *block, int length, uint32_t originalStart, uint16_t originalLength)
{
    if (!reserveLines(index + 1)) { // the history reserves what it gives back first
        releaseLineBlock(block);
        return;
    }
    freeLineText(index);
    uint16_t capacity = block == nullptr ? 0 : static_cast<uint16_t>(roundedCapacity(length));
    win->file->lineTable[index] = LineEntry{capacity, originalLength, originalStart, block};
    if (index == win->currentLine)
        win->currentText = block;
}

LineResult openLineGap(int at, int count)
{
    if (count <= 0)
        return LineResult::done;
    if (at > win->file->lineCount)
        return LineResult::tableFull;
    LineResult opened = openLines(at, count);
    if (opened == LineResult::done)
        win->file->lineCount += count;
    return opened;
}

void closeLineGap(int at, int count)
{
    count = std::min(count, win->file->lineCount - at);
    if (count <= 0)
        return;
    for (int i = at; i < at + count; i++)
        freeLineText(i);
    closeLines(at, count);
    win->file->lineCount -= count;
}
