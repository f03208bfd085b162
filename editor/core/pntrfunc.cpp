// pntrfunc: the position variables of the active window, column conversions and
// the text helpers.
#include "editor/core/pntrfunc.h"

#include <cstring>

#include "editor/core/msgfunc.h"

int win.lineCount = 0;
int win.currentLine = 0;
char *win.currentText = nullptr;
int win.currentLength = 0;
int win.topLine = 0;
int win.cursorRow = 3;
int win.cursorColumn = 1;
int win.horizontalOffset = 0;
int win.firstTextRow = 3;
int win.bottomRow = 24;
int win.windowRows = 21;
int rightColumn = 79;
int win.blockDefined = 0;
int win.blockStart = -1;
int win.blockStop = -1;
bool insertMode = false;
std::string win.fileName;
char blankLine[256];

void initBlankLine()
{
    memset(blankLine, ' ', 255);
    blankLine[255] = '\0';
}

bool checkCurrentLine()
{
    if (win.currentLine >= 0 && win.currentLine < win.lineCount)
        return true;
    showMessage(errIllegalLine);
    return false;
}

int textPosition(int column)
{
    return column + win.horizontalOffset - 1;
}

int screenColumn(int position)
{
    return position - win.horizontalOffset + 1;
}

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
    if (count > length - position)
        count = length - position;
    memmove(text + position, text + position + count, static_cast<size_t>(length - position - count + 1));
    return 0;
}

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
