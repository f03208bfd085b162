// cursor: the cursor and view keys, the editing keys, word moves, deletions with the
// undelete ring, Undelete, Delete Word, Delete Line and Join, and the operations on a
// marked character span. No command here makes a line longer than the line work
// areas hold (255 characters): one that would is refused with a beep.
#include "editor/editing/blkmoves.h"
#include "editor/editing/cursor.h"

#include <algorithm>
#include <cstring>

#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/editing/formated.h"
#include "editor/ui/reports.h"
#include "platform/keycodes.h"

static char scratchLine[scratchLineSize]; // work buffer for one line (deletions, file reading)
UndeleteRing undeleteRing;

MouseSpan mouseSpan;

namespace {

// The highest win->topLine the view keys move to: the window's last row shows the table's
// last line. A table shorter than the window keeps the view at its start.
int lowestTopLine()
{
    return std::max(0, maxLines - win->windowRows);
}

// Keeps the cursor's row on a line of the table.
void keepRowInTable()
{
    int last = win->firstTextRow + (maxLines - 1 - win->topLine);
    if (win->cursorRow > last)
        win->cursorRow = std::max(win->firstTextRow, last);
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
    int column = std::max(1, length - win->horizontalOffset + 1);
    if (column <= rightColumn)
        clearToEnd(row, column);
}

// One column left; at the window's left edge the view shifts instead.
void columnLeft()
{
    win->cursorColumn--;
    if (win->cursorColumn < 1) {
        win->cursorColumn = 1;
        if (win->horizontalOffset > 0)
            win->horizontalOffset--;
    }
}

// One column right for the word move, the cursor now standing on text position p.
// Past the window's right edge the end of the line comes into view. False when the
// position cannot be shown at all (beyond the furthest view).
bool columnRight(int p)
{
    win->cursorColumn++;
    if (win->cursorColumn > rightColumn - 1) {
        int offset = std::min(win->currentLength - rightColumn + 2, maxHorizontalOffset);
        // A long line whose end is far off: the cursor keeps to the window's last column.
        if (p - offset + 1 < 1)
            offset = p - rightColumn + 2;
        win->horizontalOffset = std::max(win->horizontalOffset, offset);
        win->cursorColumn = p - win->horizontalOffset + 1;
    }
    return win->cursorColumn <= rightColumn;
}

} // namespace

void keyUp()
{
    win->cursorRow--;
    if (win->cursorRow >= win->firstTextRow)
        return;
    win->cursorRow = win->firstTextRow;
    if (win->topLine == 0)
        return;
    win->topLine--;
    scrollText(win->firstTextRow, win->bottomRow - 1, 0, 1);
    drawLine(win->topLine, win->firstTextRow);
}

void keyDown()
{
    win->cursorRow++;
    if (win->cursorRow >= win->bottomRow) {
        win->topLine++;
        if (win->topLine > lowestTopLine()) {
            win->topLine = lowestTopLine();
        } else {
            scrollText(win->firstTextRow, win->bottomRow - 1, 1, 1);
            drawLine(win->topLine + win->windowRows - 1, win->bottomRow - 1);
        }
        win->cursorRow = win->bottomRow - 1;
    }
    keepRowInTable();
}

void keyPageUp()
{
    if (win->topLine == 0)
        return;
    win->cursorRow = win->firstTextRow;
    win->topLine = std::max(0, win->topLine - (win->windowRows - 1));
    drawWindow(win->topLine, win->firstTextRow);
}

void keyPageDown()
{
    win->topLine = std::min(win->topLine + win->windowRows - 1, lowestTopLine());
    win->cursorRow = win->firstTextRow;
    drawWindow(win->topLine, win->firstTextRow);
}

void keyLeft()
{
    win->cursorColumn--;
    if (win->cursorColumn > 0)
        return;
    if (win->horizontalOffset > 0) {
        win->horizontalOffset--;
        drawWindow(win->topLine, win->firstTextRow);
    }
    win->cursorColumn = 1;
}

void keyRight()
{
    win->cursorColumn++;
    if (win->cursorColumn < rightColumn)
        return;
    win->horizontalOffset++;
    if (win->horizontalOffset > maxHorizontalOffset)
        win->horizontalOffset = maxHorizontalOffset;
    else
        drawWindow(win->topLine, win->firstTextRow);
    win->cursorColumn = rightColumn - 1;
}

// The cursor just after the last character. A line too long for the furthest view
// leaves the cursor on the last column the view reaches.
void keyEnd()
{
    if (win->currentLength <= rightColumn - 1) {
        win->cursorColumn = std::max(1, win->currentLength + 1 - win->horizontalOffset);
        return;
    }
    win->horizontalOffset = std::min(win->currentLength - rightColumn + 2, maxHorizontalOffset);
    drawWindow(win->topLine, win->firstTextRow);
    win->cursorColumn = std::min(win->currentLength + 1 - win->horizontalOffset, rightColumn);
}

void keyDelete()
{
    if (mouseSpan.marked) {
        cutSpan();
        mouseSpan.marked = false;
        return;
    }
    int p = textPosition(win->cursorColumn);
    if (win->currentText == nullptr || p >= win->currentLength)
        return;
    takeIntoScratch(win->currentText + p, 1);
    pushUndelete(scratchLine, undeleteWithinLine);
    noteLineChange(win->currentLine);
    deleteText(win->currentText, p, 1);
    win->currentLength--;
    if (win->currentLength == 0)
        releaseCurrentLine();
    drawLine(win->currentLine, win->cursorRow);
    blankAfterEnd(win->cursorRow, win->currentLength);
}

void wordLeft()
{
    int startOffset = win->horizontalOffset;
    int p = textPosition(win->cursorColumn) - 1;
    if (p >= win->currentLength) {
        win->cursorColumn = win->currentLength - win->horizontalOffset + 1;
        if (win->cursorColumn < 1) {
            win->horizontalOffset = win->currentLength;
            win->cursorColumn = 1;
        }
        p = win->currentLength - 1;
    }
    while (p >= 0 && win->currentText[p] == ' ') {
        columnLeft();
        p--;
    }
    while (p >= 0 && win->currentText[p] != ' ') {
        p--;
        columnLeft();
    }
    if (win->horizontalOffset != startOffset)
        drawWindow(win->topLine, win->firstTextRow);
}

void wordRight()
{
    int p = textPosition(win->cursorColumn);
    if (p >= win->currentLength)
        return;
    int startColumn = win->cursorColumn, startOffset = win->horizontalOffset;
    bool shown = true;
    while (shown && p < win->currentLength && win->currentText[p] != ' ')
        shown = columnRight(++p);
    while (shown && p < win->currentLength && win->currentText[p] == ' ')
        shown = columnRight(++p);
    if (!shown || p >= win->currentLength) {
        // No further word (or none the view can reach): everything stays.
        win->cursorColumn = startColumn;
        win->horizontalOffset = startOffset;
        return;
    }
    if (win->horizontalOffset != startOffset)
        drawWindow(win->topLine, win->firstTextRow);
}

void deleteToEnd()
{
    int p = textPosition(win->cursorColumn);
    if (win->currentLength == 0 || p >= win->currentLength)
        return;
    takeIntoScratch(win->currentText + p, win->currentLength - p);
    pushUndelete(scratchLine, undeleteWithinLine);
    noteLineChange(win->currentLine);
    if (p == 0)
        releaseCurrentLine();
    else
        memset(win->currentText + p, 0, lineEntry(win->currentLine).capacity - static_cast<size_t>(p));
    win->currentLength = p;
    clearToEnd(win->cursorRow, win->cursorColumn);
}

void backspace()
{
    if (win->cursorColumn + win->horizontalOffset <= 1)
        return;
    win->cursorColumn--;
    int q = textPosition(win->cursorColumn);
    if (win->currentText != nullptr && q < win->currentLength) {
        takeIntoScratch(win->currentText + q, 1);
        pushUndelete(scratchLine, undeleteWithinLine);
        noteLineChange(win->currentLine);
        deleteText(win->currentText, q, 1);
        win->currentLength--;
        if (win->currentLength == 0) {
            clearToEnd(win->cursorRow, 1);
            releaseCurrentLine();
        } else {
            drawLine(win->currentLine, win->cursorRow);
            blankAfterEnd(win->cursorRow, win->currentLength);
        }
    }
    if (win->cursorColumn == 0) {
        if (win->horizontalOffset > 0) {
            win->horizontalOffset--;
            drawWindow(win->topLine, win->firstTextRow);
        }
        win->cursorColumn = 1;
    }
}

void enterKey()
{
    win->cursorRow++;
    bool scroll = true;
    if (win->cursorRow >= win->bottomRow) {
        win->topLine++;
        if (win->topLine > lowestTopLine()) {
            win->topLine = lowestTopLine();
            scroll = false;
        }
        win->cursorRow = win->bottomRow - 1;
        if (scroll && win->horizontalOffset == 0) {
            scrollText(win->firstTextRow, win->bottomRow - 1, 1, 1);
            drawLine(win->topLine + win->windowRows - 1, win->bottomRow - 1);
        }
    }
    keepRowInTable();
    if (win->horizontalOffset != 0) {
        win->horizontalOffset = 0;
        drawWindow(win->topLine, win->firstTextRow);
    }
    win->cursorColumn = 1;
}

void escapeKey()
{
    if (win->horizontalOffset != 0) {
        win->horizontalOffset = 0;
        drawWindow(win->topLine, win->firstTextRow);
    }
    win->cursorColumn = 1;
}

namespace {

// The length a within-line text of n characters gives the current line: a line
// shorter than the cursor position is padded up to it, then the text goes in at
// the cursor. Nothing else is added, so any text taken from a line fits back into
// an empty one.
int lengthAfterUndelete(int n)
{
    return std::max(win->currentLength, textPosition(win->cursorColumn)) + n;
}

// Inserts scratchLine at the cursor; false when memory ran out.
bool undeleteAtCursor()
{
    int p = textPosition(win->cursorColumn);
    int n = static_cast<int>(strlen(scratchLine));
    if (!checkLineResult(ensureLineRoom(win->currentLine, lengthAfterUndelete(n))))
        return false;
    if (win->currentLength < p) {
        memcpy(win->currentText + win->currentLength, blankLine, static_cast<size_t>(p - win->currentLength));
        win->currentText[p] = '\0';
        win->currentLength = p;
    }
    insertText(win->currentText, scratchLine, p);
    win->currentLength += n;
    extendFileToCursor();
    drawLine(win->currentLine, win->cursorRow);
    return true;
}

// Gives back scratchLine as a new line after the current line; false when the table
// is full or memory ran out (the empty line then stays).
bool undeleteAsNewLine()
{
    extendFileToCursor();
    if (!checkLineResult(insertLineAfter(win->currentLine)))
        return false;
    adjustBlockForLine(linesInserted);
    int n = static_cast<int>(strlen(scratchLine));
    if (!allocateLine(n, win->currentLine + 1)) {
        showMessage(errFileTooLarge);
        return false;
    }
    memcpy(lineText(win->currentLine + 1), scratchLine, static_cast<size_t>(n) + 1);
    drawWindow(win->currentLine, win->cursorRow);
    return true;
}

void stepRingBack()
{
    undeleteRing.index--;
    if (undeleteRing.index < 0)
        undeleteRing.index = undeleteEntries - 1;
}

// The span's line and its text positions b (first) and c (just after).
struct Span {
    int line;
    int first;
    int after;
};

Span currentSpan()
{
    return Span{win->topLine + mouseSpan.row - win->firstTextRow, textPosition(mouseSpan.startColumn), textPosition(mouseSpan.endColumn)};
}

bool spanLineInFile(const Span &span)
{
    return span.line >= 0 && span.line < win->file->lineCount;
}

// The number of characters cut and copy take: the span limited to its line's end.
int spanCharacters(const Span &span)
{
    if (!spanLineInFile(span) || span.first < 0)
        return 0;
    int last = std::min(span.after - 1, lineLength(span.line) - 1);
    return std::max(0, last - span.first + 1);
}

// Makes the current line ready for n characters put at position p as typing puts
// them: room for them, and a shorter line padded with blanks to p + 1. False when the
// line would pass 255 characters (with a beep) or memory ran out.
bool roomForText(int p, int n)
{
    int padded = std::max(win->currentLength, p + 1);
    int result = insertMode ? padded + n : std::max(win->currentLength, p + n);
    if (result > maxLineLength) {
        beep();
        return false;
    }
    if (!checkLineResult(ensureLineRoom(win->currentLine, result)))
        return false;
    if (win->currentLength < p + 1) {
        memcpy(win->currentText + win->currentLength, blankLine, static_cast<size_t>(p + 1 - win->currentLength));
        win->currentText[p + 1] = '\0';
    }
    return true;
}

// Moves the cursor past n characters put at position p; when they pass the visible
// columns the view shifts so that the cursor, on the last column, stands just after
// them (as far as the view can shift).
void cursorPastText(int p, int n)
{
    win->cursorColumn += n;
    if (win->cursorColumn <= rightColumn)
        return;
    int offset = p + n - rightColumn + 1;
    win->horizontalOffset = std::min(offset, maxHorizontalOffset);
    if (offset <= maxHorizontalOffset)
        drawWindow(win->topLine, win->firstTextRow);
    win->cursorColumn = rightColumn;
}

} // namespace

void cursorHome()
{
    win->cursorRow = win->firstTextRow;
    win->cursorColumn = 1;
}

void toggleInsertMode()
{
    insertMode = !insertMode;
    videoState.cursorStart = insertMode ? 0 : videoState.cursorStartNormal;
    setCursorShape(videoState.cursorStart, videoState.cursorEnd);
}

void showFileEnd()
{
    win->topLine = std::max(0, win->file->lineCount - win->windowRows);
    keepRowInTable();
    drawWindow(win->topLine, win->firstTextRow);
}

void lineToTop()
{
    win->cursorRow = win->firstTextRow;
    win->topLine = win->currentLine;
    drawWindow(win->topLine, win->firstTextRow);
    win->cursorColumn = 1;
}

void showFileStart()
{
    win->topLine = 0;
    drawWindow(win->topLine, win->firstTextRow);
}

void pushUndelete(const char *text, int kind)
{
    undeleteRing.index = (undeleteRing.index + 1) % undeleteEntries;
    size_t n = std::min(strlen(text), static_cast<size_t>(undeleteEntrySize - 1));
    memcpy(undeleteRing.texts[undeleteRing.index], text, n);
    undeleteRing.texts[undeleteRing.index][n] = '\0';
    undeleteRing.kinds[undeleteRing.index] = static_cast<unsigned char>(kind);
}

void undelete()
{
    char *entry = undeleteRing.texts[undeleteRing.index];
    int n = static_cast<int>(strlen(entry));
    if (n == 0)
        return;
    bool withinLine = undeleteRing.kinds[undeleteRing.index] == undeleteWithinLine;
    // A text that would make this line too long stays in the ring, and the next
    // Undelete goes on with the older entries.
    if (withinLine && lengthAfterUndelete(n) > maxLineLength) {
        beep();
        stepRingBack();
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
    int a = textPosition(win->cursorColumn);
    int i = a;
    while (i < win->currentLength && win->currentText[i] == ' ')
        i++;
    if (i >= win->currentLength)
        return;
    while (i < win->currentLength && win->currentText[i] != ' ')
        i++;
    bool atEnd = i >= win->currentLength;
    int count = atEnd ? win->currentLength - a : i - a + 1;
    takeIntoScratch(win->currentText + a, count);
    pushUndelete(scratchLine, undeleteWithinLine);
    noteLineChange(win->currentLine);
    if (atEnd)
        win->currentText[a] = '\0';
    else
        deleteText(win->currentText, a, count);
    drawLine(win->currentLine, win->cursorRow);
    win->currentLength = static_cast<int>(strlen(win->currentText));
    blankAfterEnd(win->cursorRow, win->currentLength);
}

void deleteLine(LineDeletion deletion)
{
    bool wholeLine = deletion == deleteCurrentLine;
    if (!checkCurrentLine())
        return;
    int c = win->currentLine;
    bool hasNext = c + 1 < win->file->lineCount;
    int d = wholeLine ? 0 : textPosition(win->cursorColumn);
    // Joining at the line's start takes the next line in its place: a Delete Line.
    if (d == 0)
        wholeLine = true;
    int e = hasNext ? lineLength(c + 1) : 0;
    if (!wholeLine) {
        if (d + e > maxLineLength) {
            beep();
            return;
        }
        if (!checkLineResult(ensureLineRoom(c, d + e)))
            return;
        // A line shorter than the cursor is padded one blank past it: the line then
        // ends at the cursor (or the next line's text starts there), and the blank
        // goes to the ring like any text removed from the cursor on.
        if (win->currentLength < d) {
            memcpy(win->currentText + win->currentLength, blankLine, static_cast<size_t>(d + 1 - win->currentLength));
            win->currentText[d + 1] = '\0';
            win->currentLength = d + 1;
        }
    }
    if (win->currentLength > d) {
        takeIntoScratch(win->currentText + d, win->currentLength - d);
        pushUndelete(scratchLine, undeleteAsLine);
    }
    if (wholeLine) {
        adjustBlockForLine(linesDeleted);
        deleteLineAt(c);
    } else if (e > 0) {
        memcpy(win->currentText + d, lineText(c + 1), static_cast<size_t>(e) + 1);
        adjustBlockForLine(linesDeleted);
        deleteLineAt(c + 1);
    } else {
        if (win->currentLength > d)
            win->currentText[d] = '\0';
        if (hasNext) {
            adjustBlockForLine(linesDeleted);
            deleteLineAt(c + 1);
        }
    }
    refreshCurrentLine();
    drawWindow(c, win->cursorRow);
}

void eraseSpan()
{
    if (!checkCurrentLine() || !mouseSpan.marked)
        return;
    Span span = currentSpan();
    if (!spanLineInFile(span) || span.first < 0 || span.after <= span.first)
        return;
    int length = lineLength(span.line);
    if (span.first < length) {
        noteLineChange(span.line);
        if (length < span.after && !checkLineResult(ensureLineRoom(span.line, span.after)))
            return;
        char *text = lineText(span.line);
        memcpy(text + span.first, blankLine, static_cast<size_t>(span.after - span.first));
        if (length < span.after)
            text[span.after] = '\0';
        refreshCurrentLine();
    }
    drawLine(span.line, mouseSpan.row);
    mouseSpan.marked = false;
}

void cutSpan()
{
    if (!checkCurrentLine())
        return;
    Span span = currentSpan();
    int n = spanCharacters(span);
    if (n == 0)
        return;
    char *text = lineText(span.line);
    takeIntoScratch(text + span.first, n);
    pushUndelete(scratchLine, undeleteWithinLine);
    noteLineChange(span.line);
    deleteText(text, span.first, n);
    refreshCurrentLine();
    drawLine(span.line, mouseSpan.row);
    blankAfterEnd(mouseSpan.row, lineLength(span.line));
    mouseSpan.marked = false;
}

bool putTextAtCursor(const char *text, int n)
{
    int p = textPosition(win->cursorColumn);
    if (!roomForText(p, n))
        return false;
    if (insertMode) {
        insertText(win->currentText, text, p);
    } else {
        int before = static_cast<int>(strlen(win->currentText));
        memcpy(win->currentText + p, text, static_cast<size_t>(n));
        if (p + n > before)
            win->currentText[p + n] = '\0';
    }
    win->currentLength = static_cast<int>(strlen(win->currentText));
    cursorPastText(p, n);
    wrapCurrentLine();
    extendFileToCursor();
    return true;
}

void copySpan()
{
    if (!checkCurrentLine())
        return;
    Span span = currentSpan();
    int n = spanCharacters(span);
    if (n == 0)
        return;
    takeIntoScratch(lineText(span.line) + span.first, n);
    if (!putTextAtCursor(scratchLine, n))
        return;
    setAttributes(mouseSpan.endColumn - mouseSpan.startColumn, colours.textColour, mouseSpan.row, mouseSpan.startColumn);
    mouseSpan.marked = false;
}
