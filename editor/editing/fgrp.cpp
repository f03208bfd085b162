// fgrp: the commands on the F1 to F9 keys.
#include "editor/editing/blkmoves.h"
#include "editor/editing/fgrp.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "editor/ui/reports.h"
#include "platform/keycodes.h"

static HistoryList replaceSearchHistory = {}; // search strings of Find & Replace
static HistoryList replaceWithHistory = {}; // replacement strings of Find & Replace
static HistoryList findHistory = {}; // search strings of Find
static ReplaceCounts lastReplace;

namespace {

// Told once after a Find & Replace that left occurrences because their lines
// would have grown past 255 characters.
const char lineTooLongText[] = "Line too Long, Not All Replaced";

// The horizontal offset that shows text position m of a line of this length,
// starting from the offset in use: a match right of the view brings the line's end
// into view; one left of it (or still not visible) brings the view back to the
// start, or puts the match on the first column when it lies beyond the first
// screen width.
int offsetShowing(int m, int length)
{
    int offset = win->horizontalOffset;
    if (m - offset + 1 > rightColumn)
        offset = length - rightColumn + 1;
    if (offset > maxHorizontalOffset)
        offset = maxHorizontalOffset;
    if (m - offset + 1 < 1 || m - offset + 1 > rightColumn)
        offset = m < rightColumn - 1 ? 0 : (m < maxHorizontalOffset ? m : maxHorizontalOffset);
    return offset;
}

// The screen column of position m at the offset in use, kept on the text columns.
int columnOf(int m)
{
    int column = screenColumn(m);
    return column > rightColumn ? rightColumn : column;
}

} // namespace

// F3: a new empty line below the current one, and the cursor onto it.
namespace {

// The cursor goes down onto the line just inserted below it, in column 1, the view
// following it; with draw the screen shows the new line at once. The marks follow.
void moveOntoInsertedLine(bool draw)
{
    win->cursorRow++;
    if (win->horizontalOffset != 0) {
        if (win->cursorRow == win->bottomRow) {
            win->cursorRow = win->bottomRow - 1;
            win->topLine++;
        }
        win->horizontalOffset = 0;
        if (draw)
            drawWindow(win->topLine, win->firstTextRow);
    } else if (win->cursorRow == win->bottomRow) {
        win->cursorRow = win->bottomRow - 1;
        win->topLine++;
        if (draw)
            scrollText(win->firstTextRow, win->bottomRow - 1, 1, 1);
    } else if (draw && win->cursorRow == win->bottomRow - 1) {
        clearToEnd(win->cursorRow, 1);
    } else if (draw) {
        scrollText(win->cursorRow, win->bottomRow - 1, 0, 1);
    }
    adjustBlockForLine(linesInserted);
    win->cursorColumn = 1;
}

} // namespace

void insertLine()
{
    if (!checkCurrentLine())
        return;
    if (!checkLineResult(insertLineAfter(win->currentLine)))
        return;
    moveOntoInsertedLine(true);
}

void insertLines(int count)
{
    if (count <= 0 || !checkCurrentLine())
        return;
    // The lines the table has room for open at once; the first one it refuses says so.
    int room = std::min(count, maxLines - win->file->lineCount);
    if (room > 0) {
        if (!checkLineResult(openLines(win->currentLine + 1, room)))
            return;
        win->file->lineCount += room;
        noteLinesInserted(win->currentLine + 1, room);
    }
    for (int i = 0; i < room; i++) {
        moveOntoInsertedLine(false);
        win->currentLine = win->topLine + win->cursorRow - win->firstTextRow;
        refreshCurrentLine();
    }
    if (room < count)
        checkLineResult(LineResult::tableFull);
    drawWindow(win->topLine, win->firstTextRow);
}

// F5: the text from the cursor on moves to a new line below; the cursor stays.
void splitLine()
{
    if (!checkCurrentLine())
        return;
    if (!checkLineResult(insertLineAfter(win->currentLine)))
        return;
    int d = textPosition(win->cursorColumn);
    if (win->currentText != nullptr && d <= win->currentLength) {
        const char *tail = win->currentText + d;
        int length = static_cast<int>(strlen(tail));
        if (!allocateLine(length, win->currentLine + 1)) {
            showMessage(errFileTooLarge);
        } else {
            if (length > 0)
                strcpy(lineText(win->currentLine + 1), win->currentText + d);
            noteLineChange(win->currentLine);
            if (d == 0)
                releaseCurrentLine();
            else
                memset(win->currentText + d, 0, lineEntry(win->currentLine).capacity - d);
        }
    }
    // The inserted line is there even when its text could not be stored.
    adjustBlockForLine(linesInserted);
    drawWindow(win->currentLine, win->cursorRow);
}

// F7: a copy of the current line below it; the cursor moves onto the copy's row.
void duplicateLine()
{
    if (!checkCurrentLine())
        return;
    if (!checkLineResult(insertLineAfter(win->currentLine)))
        return;
    if (win->currentText != nullptr && win->currentLength > 0) {
        if (allocateLine(win->currentLength + 1, win->currentLine + 1))
            strcpy(lineText(win->currentLine + 1), win->currentText);
        else
            showMessage(errFileTooLarge);
    }
    adjustBlockForLine(linesInserted);
    if (win->cursorRow + 1 <= win->bottomRow - 1)
        win->cursorRow++;
    drawWindow(win->currentLine + 1, win->cursorRow);
}

// F8: marks the start, then the other end of the block.
void markBlock()
{
    if (!checkCurrentLine())
        return;
    if (win->blockDefined == 2) {
        showMessage(errBlockDefined);
        return;
    }
    if (win->blockDefined == 1) {
        if (win->currentLine < win->blockStart)
            win->blockStart = win->currentLine;
        else
            win->blockStop = win->currentLine;
        win->blockDefined = 2;
    } else {
        win->blockDefined = 1;
        win->blockStart = win->currentLine;
        win->blockStop = win->currentLine;
    }
    drawModeIndicators();
    drawWindow(win->topLine, win->firstTextRow);
}

namespace {

// Searches for piece from line i, position s; true with the match in line and m.
bool searchForward(const char *piece, int &line, int &m)
{
    int s = textPosition(win->cursorColumn) + 1;
    for (int i = win->currentLine; i < win->file->lineCount; i++) {
        const char *text = lineText(i);
        bool searchable = text != nullptr && !(i == win->currentLine && s - 1 >= lineLength(i));
        if (searchable) {
            int found = findText(text + s, piece);
            if (found >= 0) {
                line = i;
                m = s + found;
                return true;
            }
        }
        s = 0;
        if (pollBreakAfterLines(i - win->currentLine + 1))
            return false;
    }
    return false;
}

} // namespace

// F4: forward to the next occurrence after the cursor.
void findNext()
{
    if (!checkCurrentLine())
        return;
    char piece[historyEntrySize];
    if (!pickFromHistory(promptSearch, piece, findHistory))
        return;
    clearBreak();
    int i = 0, m = 0;
    if (!searchForward(piece, i, m)) {
        showMessage(errStringNotFound);
        return;
    }
    int row = win->cursorRow + (i - win->currentLine);
    if (row > win->bottomRow - 1) {
        win->topLine = i;
        win->cursorRow = win->firstTextRow;
        drawWindow(i, win->firstTextRow);
    } else {
        win->cursorRow = row;
    }
    int offset = offsetShowing(m, lineLength(i));
    if (offset != win->horizontalOffset) {
        win->horizontalOffset = offset;
        drawWindow(win->topLine, win->firstTextRow);
    }
    win->cursorColumn = columnOf(m);
    placeCursor(win->cursorRow, win->cursorColumn);
    if (win->settings.soundMode)
        beep();
}

namespace {

// The offset at which the verify question shows position p of a line of this
// length: an occurrence beyond the last column brings the line's last character to
// the last text column. When even that leaves it out of view (far left in a long line), it is
// placed as Find places a match.
int verifyOffset(int p, int length)
{
    int offset = win->horizontalOffset;
    if (screenColumn(p) > layout.columns)
        offset = std::clamp(length - rightColumn, 0, maxHorizontalOffset);
    int column = p - offset + 1;
    if (column < 1 || column > rightColumn)
        offset = offsetShowing(p, length);
    return offset;
}

// The verify question for the occurrence at p of line i: the line on the first
// text row with the occurrence highlighted. 1 replace, 0 skip, -1 Esc.
int verifyOccurrence(int i, int p, const char *search)
{
    win->horizontalOffset = verifyOffset(p, lineLength(i));
    drawWindow(i, win->firstTextRow);
    writeText(search, colours.highlightColour, win->firstTextRow, columnOf(p));
    drawLineNumber(i + 1, 1, 15, colours.titleColour, -1);
    if (win->settings.soundMode)
        beep();
    char answer[4] = "";
    bool accepted = askText(promptReplaceYesNo, answer, 2);
    if (!accepted && fieldState.escaped)
        return -1;
    return answer[0] == 'Y' || answer[0] == 'y' ? 1 : 0;
}

enum ReplaceResult { replaced, refusedTooLong, noMemory };

// Puts the replacement over the S characters at p of line i.
ReplaceResult replaceAt(int i, int p, int searchLength, const char *replacement)
{
    int length = lineLength(i);
    int r = static_cast<int>(strlen(replacement));
    if (length - searchLength + r > maxLineLength)
        return refusedTooLong;
    noteLineChange(i);
    if (r > searchLength && !checkLineResult(ensureLineRoom(i, length + r - searchLength)))
        return noMemory;
    char *text = lineText(i);
    memmove(text + p + r, text + p + searchLength, static_cast<size_t>(length - p - searchLength + 1));
    memcpy(text + p, replacement, static_cast<size_t>(r));
    return replaced;
}

void showReplaceCount(int count)
{
    // Over the middle of the screen: moved with the centre.
    const int top = centredRow(10), left = centredColumn(33), bottom = centredRow(14), right = centredColumn(46);
    static SavedArea saved;
    saveArea(saved, top, left, bottom, right);
    drawBox(top, left, bottom, right, boxSingle, colours.highlightColour, colours.selectColour);
    char number[16];
    int digits = snprintf(number, sizeof number, "%d", count);
    writeText("Replaced", colours.selectColour, centredRow(11), centredColumn(36));
    // A count of five digits or more takes the columns before it, inside the box.
    writeText(number, colours.selectColour, centredRow(12),
              std::max(left + 1, centredColumn(39 - std::max(digits - 4, 0))));
    writeText("Times.", colours.selectColour, centredRow(13), centredColumn(37));
    pause(1000);
    restoreArea(saved);
}

// Replaces every occurrence from the start of the current line to the end of the
// file, or up to the line after which a break key was typed; the counts go to
// lastReplace.count and lastReplace.refused.
void replaceAll(const char *search, const char *replacement, bool &asked)
{
    int searchLength = static_cast<int>(strlen(search));
    int r = static_cast<int>(strlen(replacement));
    for (int i = win->currentLine; i < win->file->lineCount; i++) {
        int p = 0;
        while (lineText(i) != nullptr) {
            int found = findText(lineText(i) + p, search);
            if (found < 0)
                break;
            p += found;
            if (win->settings.verifyMode) {
                asked = true;
                int answer = verifyOccurrence(i, p, search);
                if (answer < 0)
                    return;
                if (answer == 0) {
                    p += searchLength;
                    continue;
                }
            }
            ReplaceResult result = replaceAt(i, p, searchLength, replacement);
            if (result == noMemory)
                return; // "Not Enough Memory" has been shown; what was replaced stays
            if (result == refusedTooLong) {
                lastReplace.refused++;
                p += searchLength;
                continue;
            }
            lastReplace.count++;
            p += r;
        }
        if (pollBreakAfterLines(i - win->currentLine + 1))
            return; // a break stops the work between lines; what was replaced stays
    }
}

} // namespace

// F1: replaces every occurrence from the start of the current line on.
void findAndReplace()
{
    if (!checkCurrentLine())
        return;
    int savedOffset = win->horizontalOffset;
    char search[historyEntrySize];
    char replacement[historyEntrySize];
    if (!pickFromHistory(promptSearch, search, replaceSearchHistory))
        return;
    if (!pickFromHistory(promptReplace, replacement, replaceWithHistory))
        return;
    clearBreak();
    lastReplace.count = 0;
    lastReplace.refused = 0;
    bool asked = false;
    // An empty search string would match everywhere without end: it is not searched.
    if (search[0] != '\0')
        replaceAll(search, replacement, asked);
    clearBreak();
    if (asked)
        drawMenuBar(editorMenus); // the verify question wrote the line number over the bar
    if (lastReplace.count > 0)
        showReplaceCount(lastReplace.count);
    if (lastReplace.refused > 0)
        showMessageText(lineTooLongText);
    else if (lastReplace.count == 0)
        showMessage(errStringNotFound);
    win->horizontalOffset = savedOffset;
    drawWindow(win->topLine, win->firstTextRow);
}

// F6: the current line goes.
void deleteWholeLine()
{
    if (!checkCurrentLine())
        return;
    deleteLine(deleteCurrentLine);
}

const HistoryList &findHistoryList()
{
    return findHistory;
}

ReplaceCounts lastReplaceCounts()
{
    return lastReplace;
}
