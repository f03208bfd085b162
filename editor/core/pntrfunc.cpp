// pntrfunc: the state of the active window, column conversions and
// the text helpers.
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// 255 blanks and a NUL.
constexpr std::array<char, lineWorkSize> blankLineText = [] {
    std::array<char, lineWorkSize> text{};
    text.fill(' ');
    // The fill covers all 256 elements, so the last one, index 255, is overwritten to end the
    // string after 255 blanks.
    text[maxLineLength] = '\0';
    return text;
}();

} // namespace

// The texts the windows can hold (window 1's first; a second file takes the other).
static TextTable windowTexts[windowCount];
WindowState windows[windowCount] = {{&windowTexts[0]}, {&windowTexts[1]}};
WindowState *win = &windows[0];
bool windowsOpen = false;
bool insertMode = false;
bool editOnlyMode = false;
bool buildErrorMode = false;
const char *const blankLine = blankLineText.data();

// The spare text is released first, then window 1's table is carried over into the first text, and
// both windows start again from their defaults.
void resetWindows()
{
    TextTable &first = *windows[0].file;
    TextTable &other = spareText();
    if (other.lineTable != nullptr && other.lineTable != first.lineTable) {
        // releaseAllLines takes no text and works through win, so a temporary window makes the
        // spare text the active one. It lives only in this block, so win must point at a real
        // window again before anything else uses it.
        WindowState visitor{&other};
        win = &visitor;
        releaseAllLines();
        freeLineTable(other);
    }
    // Window 1 may be showing either text, and the assignments below clear both, so the table and
    // its size are saved first. The line count is not carried over and returns to 0.
    LineEntry *table = first.lineTable;
    int tableSize = first.tableSize;
    windowTexts[0] = TextTable{};
    windowTexts[0].lineTable = table;
    windowTexts[0].tableSize = tableSize;
    windowTexts[1] = TextTable{};
    windows[0] = WindowState{&windowTexts[0]};
    windows[1] = WindowState{&windowTexts[1]};
    windowsOpen = false;
    win = &windows[0];
    clearAllUndoHistories();
}

TextTable &spareText()
{
    // Looking at window 1 alone is enough: after a split both windows share its text, and the
    // other one is still spare.
    return windows[0].file == &windowTexts[0] ? windowTexts[1] : windowTexts[0];
}

int windowTextIndex(const TextTable *text)
{
    for (int i = 0; i < windowCount; i++)
        if (text == &windowTexts[i])
            return i;
    return -1;
}

bool currentLineInFile()
{
    return win->currentLine >= 0 && win->currentLine < win->file->lineCount;
}

void clearBlock(WindowState &window)
{
    window.blockDefined = 0;
    window.blockStart = -1;
    window.blockStop = -1;
}

// Columns count from 1 and positions from 0: column 5 with 20 columns scrolled out is position 24.
int textPosition(int column)
{
    return column + win->horizontalOffset - 1;
}

// The result is below 1 for a position scrolled out to the left: position 10 at offset 20 gives
// -9.
int screenColumn(int position)
{
    return position - win->horizontalOffset + 1;
}

// The result is built in a work area and copied back last, so text stays unchanged on refusal. The
// caller's buffer must have room for the joined text.
int insertText(char *text, const char *piece, int position)
{
    int length = static_cast<int>(strlen(text));
    int pieceLength = static_cast<int>(strlen(piece));
    if (position < 0 || position > length)
        return -1;
    // The joined text must fit the work area with its terminator: a longer result
    // would overrun every caller's 256-byte buffers, so it is refused whole.
    if (length + pieceLength >= lineWorkSize)
        return -1;
    char work[lineWorkSize];
    memcpy(work, text, static_cast<size_t>(position));
    memcpy(work + position, piece, static_cast<size_t>(pieceLength));
    memcpy(work + position + pieceLength, text + position, static_cast<size_t>(length - position + 1));
    memcpy(text, work, static_cast<size_t>(length + pieceLength + 1));
    return 0;
}

int deleteText(char *text, int position, int count)
{
    int length = static_cast<int>(strlen(text));
    if (position < 0 || position >= length)
        return -1;
    if (count < 0)
        count = 0;
    // With "abcdef", position 2 and count 10, the count becomes 4 and "ab" remains.
    if (count > length - position)
        count = length - position;
    // The ranges can overlap, hence memmove; the extra byte moves the terminator too.
    memmove(text + position, text + position + count, static_cast<size_t>(length - position - count + 1));
    return 0;
}

// An empty piece is found at position 0 of a text that is not empty.
int findText(const char *text, const char *piece)
{
    if (text == nullptr || text[0] == '\0')
        return -1;
    const char *found = strstr(text, piece);
    return found == nullptr ? -1 : static_cast<int>(found - text);
}

int findChar(const char *text, char character)
{
    if (text == nullptr)
        return -1;
    const char *found = strchr(text, character);
    // strchr finds the terminator itself for NUL; that is not a character of the text.
    if (found == nullptr || character == '\0')
        return -1;
    return static_cast<int>(found - text);
}

int convertNumber(const char *text)
{
    if (text == nullptr)
        return 0;
    while (*text == ' ' || *text == '\t')
        text++;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    long value = 0;
    // The limit is tested before each digit, so the value never exceeds 999999999 and fits an int:
    // "1234567890" stops at 123456789.
    while (isdigit(static_cast<unsigned char>(*text)) && value < 100000000L)
        value = value * 10 + (*text++ - '0');
    return static_cast<int>(negative ? -value : value);
}
