// cursor: the cursor and view keys, the editing keys, word moves, deletions with the
// undelete ring, Undelete, Delete Word, Delete Line and Join, and the operations on a
// marked character span. No command here makes a line longer than the line work
// areas hold (255 characters): one that would is refused with a beep.
#include "editor/editing/cursor.h"

#include <algorithm>
#include <cstring>

#include "editor/core/editor.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/editing/formated.h"
#include "platform/keycodes.h"

char scratchLine[scratchLineSize];
char undeleteRing[undeleteEntries][undeleteEntrySize];
unsigned char undeleteKind[undeleteEntries];
int undeleteIndex = undeleteEntries - 1;

bool spanMarked = false;
int spanRow = 0;
int spanStartColumn = 0;
int spanEndColumn = 0;

namespace {

// The highest topLine the view keys move to: the window's last row shows the table's
// last line. A table shorter than the window keeps the view at its start.
int lowestTopLine()
{
    return std::max(0, maxLines - windowRows);
}

// Keeps the cursor's row on a line of the table.
void keepRowInTable()
{
    int last = firstTextRow + (maxLines - 1 - topLine);
    if (cursorRow > last)
        cursorRow = std::max(firstTextRow, last);
}

int lengthOf(int line)
{
    const char *text = lineTable[line].text;
    return text == nullptr ? 0 : static_cast<int>(strlen(text));
}

void refreshCurrentLine()
{
    currentText = lineTable[currentLine].text;
    currentLength = lengthOf(currentLine);
}

// Copies count characters of text into scratchLine.
void takeIntoScratch(const char *text, int count)
{
    count = std::min(count, scratchLineSize - 1);
    memcpy(scratchLine, text, static_cast<size_t>(count));
    scratchLine[count] = '\0';
}

// Blanks the row after the end of a line of the given length, when that is visible.
void blankAfterEnd(int row, int length)
{
    int column = std::max(1, length - horizontalOffset + 1);
    if (column <= rightColumn)
        clearToEnd(row, column);
}

// One column left; at the window's left edge the view shifts instead.
void columnLeft()
{
    cursorColumn--;
    if (cursorColumn < 1) {
        cursorColumn = 1;
        if (horizontalOffset > 0)
            horizontalOffset--;
    }
}

// One column right for the word move, the cursor now standing on text position p.
// Past the window's right edge the end of the line comes into view. False when the
// position cannot be shown at all (beyond the furthest view).
bool columnRight(int p)
{
    cursorColumn++;
    if (cursorColumn > rightColumn - 1) {
        int offset = std::min(currentLength - rightColumn + 2, maxHorizontalOffset);
        // A long line whose end is far off: the cursor keeps to the window's last column.
        if (p - offset + 1 < 1)
            offset = p - rightColumn + 2;
        horizontalOffset = std::max(horizontalOffset, offset);
        cursorColumn = p - horizontalOffset + 1;
    }
    return cursorColumn <= rightColumn;
}

void keyUp()
{
    cursorRow--;
    if (cursorRow >= firstTextRow)
        return;
    cursorRow = firstTextRow;
    if (topLine == 0)
        return;
    topLine--;
    scrollText(firstTextRow, bottomRow - 1, 0, 1);
    drawLine(topLine, firstTextRow);
}

void keyDown()
{
    cursorRow++;
    if (cursorRow >= bottomRow) {
        topLine++;
        if (topLine > lowestTopLine()) {
            topLine = lowestTopLine();
        } else {
            scrollText(firstTextRow, bottomRow - 1, 1, 1);
            drawLine(topLine + windowRows - 1, bottomRow - 1);
        }
        cursorRow = bottomRow - 1;
    }
    keepRowInTable();
}

void keyPageUp()
{
    if (topLine == 0)
        return;
    cursorRow = firstTextRow;
    topLine = std::max(0, topLine - (windowRows - 1));
    drawWindow(topLine, firstTextRow);
}

void keyPageDown()
{
    topLine = std::min(topLine + windowRows - 1, lowestTopLine());
    cursorRow = firstTextRow;
    drawWindow(topLine, firstTextRow);
}

void keyLeft()
{
    cursorColumn--;
    if (cursorColumn > 0)
        return;
    if (horizontalOffset > 0) {
        horizontalOffset--;
        drawWindow(topLine, firstTextRow);
    }
    cursorColumn = 1;
}

void keyRight()
{
    cursorColumn++;
    if (cursorColumn < rightColumn)
        return;
    horizontalOffset++;
    if (horizontalOffset > maxHorizontalOffset)
        horizontalOffset = maxHorizontalOffset;
    else
        drawWindow(topLine, firstTextRow);
    cursorColumn = rightColumn - 1;
}

// The cursor just after the last character. A line too long for the furthest view
// leaves the cursor on the last column the view reaches.
void keyEnd()
{
    if (currentLength <= rightColumn - 1) {
        cursorColumn = std::max(1, currentLength + 1 - horizontalOffset);
        return;
    }
    horizontalOffset = std::min(currentLength - rightColumn + 2, maxHorizontalOffset);
    drawWindow(topLine, firstTextRow);
    cursorColumn = std::min(currentLength + 1 - horizontalOffset, rightColumn);
}

void keyDelete()
{
    if (spanMarked) {
        cutSpan();
        spanMarked = false;
        return;
    }
    int p = textPosition(cursorColumn);
    if (currentText == nullptr || p >= currentLength)
        return;
    takeIntoScratch(currentText + p, 1);
    pushUndelete(undeleteWithinLine);
    deleteText(currentText, p, 1);
    currentLength--;
    if (currentLength == 0)
        releaseCurrentLine();
    drawLine(currentLine, cursorRow);
    blankAfterEnd(cursorRow, currentLength);
}

void wordLeft()
{
    int startOffset = horizontalOffset;
    int p = textPosition(cursorColumn) - 1;
    if (p >= currentLength) {
        cursorColumn = currentLength - horizontalOffset + 1;
        if (cursorColumn < 1) {
            horizontalOffset = currentLength;
            cursorColumn = 1;
        }
        p = currentLength - 1;
    }
    while (p >= 0 && currentText[p] == ' ') {
        columnLeft();
        p--;
    }
    while (p >= 0 && currentText[p] != ' ') {
        p--;
        columnLeft();
    }
    if (horizontalOffset != startOffset)
        drawWindow(topLine, firstTextRow);
}

void wordRight()
{
    int p = textPosition(cursorColumn);
    if (p >= currentLength)
        return;
    int startColumn = cursorColumn, startOffset = horizontalOffset;
    bool shown = true;
    while (shown && p < currentLength && currentText[p] != ' ')
        shown = columnRight(++p);
    while (shown && p < currentLength && currentText[p] == ' ')
        shown = columnRight(++p);
    if (!shown || p >= currentLength) {
        // No further word (or none the view can reach): everything stays.
        cursorColumn = startColumn;
        horizontalOffset = startOffset;
        return;
    }
    if (horizontalOffset != startOffset)
        drawWindow(topLine, firstTextRow);
}

void deleteToEnd()
{
    int p = textPosition(cursorColumn);
    if (currentLength == 0 || p >= currentLength)
        return;
    takeIntoScratch(currentText + p, currentLength - p);
    pushUndelete(undeleteWithinLine);
    if (p == 0)
        releaseCurrentLine();
    else
        memset(currentText + p, 0, lineTable[currentLine].capacity - static_cast<size_t>(p));
    currentLength = p;
    clearToEnd(cursorRow, cursorColumn);
}

void backspace()
{
    if (cursorColumn + horizontalOffset <= 1)
        return;
    cursorColumn--;
    int q = textPosition(cursorColumn);
    if (currentText != nullptr && q < currentLength) {
        takeIntoScratch(currentText + q, 1);
        pushUndelete(undeleteWithinLine);
        deleteText(currentText, q, 1);
        currentLength--;
        if (currentLength == 0) {
            clearToEnd(cursorRow, 1);
            releaseCurrentLine();
        } else {
            drawLine(currentLine, cursorRow);
            blankAfterEnd(cursorRow, currentLength);
        }
    }
    if (cursorColumn == 0) {
        if (horizontalOffset > 0) {
            horizontalOffset--;
            drawWindow(topLine, firstTextRow);
        }
        cursorColumn = 1;
    }
}

void enterKey()
{
    cursorRow++;
    bool scroll = true;
    if (cursorRow >= bottomRow) {
        topLine++;
        if (topLine > lowestTopLine()) {
            topLine = lowestTopLine();
            scroll = false;
        }
        cursorRow = bottomRow - 1;
        if (scroll && horizontalOffset == 0) {
            scrollText(firstTextRow, bottomRow - 1, 1, 1);
            drawLine(topLine + windowRows - 1, bottomRow - 1);
        }
    }
    keepRowInTable();
    if (horizontalOffset != 0) {
        horizontalOffset = 0;
        drawWindow(topLine, firstTextRow);
    }
    cursorColumn = 1;
}

void escapeKey()
{
    if (horizontalOffset != 0) {
        horizontalOffset = 0;
        drawWindow(topLine, firstTextRow);
    }
    cursorColumn = 1;
}

// The length a kind-1 text of n characters gives the current line: the line is
// padded up to the cursor as typing pads it, then the text goes in at the cursor.
int lengthAfterUndelete(int n)
{
    int p = textPosition(cursorColumn);
    int prepared = (currentLength == 0 || p > currentLength) ? p + 1 : currentLength;
    return prepared + n;
}

// Inserts scratchLine at the cursor; false when memory ran out.
bool undeleteAtCursor()
{
    if (prepareTyping(cursorColumn, true))
        return false;
    int n = static_cast<int>(strlen(scratchLine));
    if (!ensureLineRoom(currentLine, currentLength + n))
        return false;
    insertText(currentText, scratchLine, textPosition(cursorColumn));
    currentLength += n;
    extendFileToCursor();
    drawLine(currentLine, cursorRow);
    return true;
}

// Gives back scratchLine as a new line after the current line; false when the table
// is full or memory ran out (the empty line then stays).
bool undeleteAsNewLine()
{
    extendFileToCursor();
    if (!insertLineAfter(currentLine))
        return false;
    adjustBlockForLine(true);
    int n = static_cast<int>(strlen(scratchLine));
    if (!allocateLine(n, currentLine + 1)) {
        showMessage(errFileTooLarge);
        return false;
    }
    memcpy(lineTable[currentLine + 1].text, scratchLine, static_cast<size_t>(n) + 1);
    drawWindow(currentLine, cursorRow);
    return true;
}

void stepRingBack()
{
    undeleteIndex--;
    if (undeleteIndex < 0)
        undeleteIndex = undeleteEntries - 1;
}

// The span's line and its text positions b (first) and c (just after).
struct Span {
    int line;
    int first;
    int after;
};

Span currentSpan()
{
    return Span{topLine + spanRow - firstTextRow, textPosition(spanStartColumn), textPosition(spanEndColumn)};
}

bool spanLineInFile(const Span &span)
{
    return span.line >= 0 && span.line < lineCount;
}

// The number of characters cut and copy take: the span limited to its line's end.
int spanCharacters(const Span &span)
{
    if (!spanLineInFile(span) || span.first < 0)
        return 0;
    int last = std::min(span.after - 1, lengthOf(span.line) - 1);
    return std::max(0, last - span.first + 1);
}

} // namespace

void handleCursorKey(KeyEvent key)
{
    switch (key.scanCode) {
    case scanHome:
        cursorRow = firstTextRow;
        cursorColumn = 1;
        break;
    case scanUp:
        keyUp();
        break;
    case scanPgUp:
        keyPageUp();
        break;
    case scanLeft:
        keyLeft();
        break;
    case scanRight:
        keyRight();
        break;
    case scanEnd:
        keyEnd();
        break;
    case scanDown:
        keyDown();
        break;
    case scanPgDn:
        keyPageDown();
        break;
    case scanIns: // insert or overwrite, shown by the cursor shape
        insertMode = !insertMode;
        cursorStart = insertMode ? 0 : cursorStartNormal;
        setCursorShape(cursorStart, cursorEnd);
        break;
    case scanDel:
        keyDelete();
        break;
    case scanCtrlLeft:
        wordLeft();
        break;
    case scanCtrlRight:
        wordRight();
        break;
    case scanCtrlEnd:
        deleteToEnd();
        break;
    case scanCtrlPgDn: // the file's last lines fill the window
        topLine = std::max(0, lineCount - windowRows);
        keepRowInTable();
        drawWindow(topLine, firstTextRow);
        break;
    case scanCtrlHome: // the current line becomes the window's first
        cursorRow = firstTextRow;
        topLine = currentLine;
        drawWindow(topLine, firstTextRow);
        cursorColumn = 1;
        break;
    case scanCtrlPgUp:
        topLine = 0;
        drawWindow(topLine, firstTextRow);
        break;
    default:
        break;
    }
}

void handleControlKey(int charCode)
{
    switch (charCode) {
    case charBackspace:
        backspace();
        break;
    case charTab:
        moveToTabStop(true);
        break;
    case charEnter:
        enterKey();
        break;
    case charEscape:
        escapeKey();
        break;
    default:
        break;
    }
}

void pushUndelete(int kind)
{
    undeleteIndex = (undeleteIndex + 1) % undeleteEntries;
    size_t n = std::min(strlen(scratchLine), static_cast<size_t>(undeleteEntrySize - 1));
    memcpy(undeleteRing[undeleteIndex], scratchLine, n);
    undeleteRing[undeleteIndex][n] = '\0';
    undeleteKind[undeleteIndex] = static_cast<unsigned char>(kind);
}

void undelete()
{
    char *entry = undeleteRing[undeleteIndex];
    int n = static_cast<int>(strlen(entry));
    if (n == 0)
        return;
    bool withinLine = undeleteKind[undeleteIndex] == undeleteWithinLine;
    // A text that would make the line too long stays in the ring.
    if (withinLine && lengthAfterUndelete(n) > maxLineLength) {
        beep();
        return;
    }
    takeIntoScratch(entry, n);
    entry[0] = '\0';
    if (withinLine ? undeleteAtCursor() : undeleteAsNewLine())
        stepRingBack();
}

void deleteWord()
{
    if (!checkCurrentLine())
        return;
    int a = textPosition(cursorColumn);
    int i = a;
    while (i < currentLength && currentText[i] == ' ')
        i++;
    if (i >= currentLength)
        return;
    while (i < currentLength && currentText[i] != ' ')
        i++;
    bool atEnd = i >= currentLength;
    int count = atEnd ? currentLength - a : i - a + 1;
    takeIntoScratch(currentText + a, count);
    pushUndelete(undeleteWithinLine);
    if (atEnd)
        currentText[a] = '\0';
    else
        deleteText(currentText, a, count);
    drawLine(currentLine, cursorRow);
    currentLength = static_cast<int>(strlen(currentText));
    blankAfterEnd(cursorRow, currentLength);
}

void deleteLine(bool wholeLine)
{
    if (!checkCurrentLine())
        return;
    int c = currentLine;
    bool hasNext = c + 1 < lineCount;
    int d = wholeLine ? 0 : textPosition(cursorColumn);
    // Joining at the line's start takes the next line in its place: a Delete Line.
    if (d == 0)
        wholeLine = true;
    int e = hasNext ? lengthOf(c + 1) : 0;
    if (!wholeLine && e > 0) {
        if (d + e > maxLineLength) {
            beep();
            return;
        }
        if (!ensureLineRoom(c, d + e))
            return;
        // The next line's text starts at the cursor, however short this line is.
        if (currentLength < d) {
            memcpy(currentText + currentLength, blankLine, static_cast<size_t>(d - currentLength));
            currentText[d] = '\0';
            currentLength = d;
        }
    }
    if (currentLength > d) {
        takeIntoScratch(currentText + d, currentLength - d);
        pushUndelete(undeleteAsLine);
    }
    if (wholeLine) {
        freeLineText(c);
        if (hasNext)
            lineTable[c] = lineTable[c + 1];
        adjustBlockForLine(false);
        removeLine(c);
    } else if (e > 0) {
        memcpy(currentText + d, lineTable[c + 1].text, static_cast<size_t>(e) + 1);
        freeLineText(c + 1);
        adjustBlockForLine(false);
        removeLine(c);
    } else {
        if (currentLength > d)
            currentText[d] = '\0';
        if (hasNext) {
            adjustBlockForLine(false);
            removeLine(c);
        }
    }
    refreshCurrentLine();
    drawWindow(c, cursorRow);
}

void eraseSpan()
{
    if (!checkCurrentLine() || !spanMarked)
        return;
    Span span = currentSpan();
    if (!spanLineInFile(span) || span.first < 0 || span.after <= span.first)
        return;
    int length = lengthOf(span.line);
    if (span.first < length) {
        if (length < span.after && !ensureLineRoom(span.line, span.after))
            return;
        char *text = lineTable[span.line].text;
        memcpy(text + span.first, blankLine, static_cast<size_t>(span.after - span.first));
        if (length < span.after)
            text[span.after] = '\0';
        refreshCurrentLine();
    }
    drawLine(span.line, spanRow);
    spanMarked = false;
}

void cutSpan()
{
    if (!checkCurrentLine())
        return;
    Span span = currentSpan();
    int n = spanCharacters(span);
    if (n == 0)
        return;
    char *text = lineTable[span.line].text;
    takeIntoScratch(text + span.first, n);
    pushUndelete(undeleteWithinLine);
    deleteText(text, span.first, n);
    refreshCurrentLine();
    drawLine(span.line, spanRow);
    blankAfterEnd(spanRow, lengthOf(span.line));
    spanMarked = false;
}

void copySpan()
{
    if (!checkCurrentLine())
        return;
    Span span = currentSpan();
    int n = spanCharacters(span);
    if (n == 0)
        return;
    takeIntoScratch(lineTable[span.line].text + span.first, n);
    int p = textPosition(cursorColumn);
    int padded = std::max(currentLength, p + 1);
    int result = insertMode ? padded + n : std::max(currentLength, p + n);
    if (result > maxLineLength) {
        beep();
        return;
    }
    if (!ensureLineRoom(currentLine, insertMode ? padded + n : p + n))
        return;
    if (currentLength < p + 1) {
        memcpy(currentText + currentLength, blankLine, static_cast<size_t>(p + 1 - currentLength));
        currentText[p + 1] = '\0';
    }
    if (insertMode) {
        insertText(currentText, scratchLine, p);
    } else {
        int before = static_cast<int>(strlen(currentText));
        memcpy(currentText + p, scratchLine, static_cast<size_t>(n));
        if (p + n > before)
            currentText[p + n] = '\0';
    }
    currentLength = static_cast<int>(strlen(currentText));
    cursorColumn += n;
    if (cursorColumn > rightColumn) {
        int offset = p + n - rightColumn + 1;
        horizontalOffset = std::min(offset, maxHorizontalOffset);
        if (offset <= maxHorizontalOffset)
            drawWindow(topLine, firstTextRow);
        cursorColumn = rightColumn;
    }
    wrapCurrentLine();
    extendFileToCursor();
    setAttributes(spanEndColumn - spanStartColumn, colours.textColour, spanRow, spanStartColumn);
    spanMarked = false;
}
