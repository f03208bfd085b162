// fgrp: the commands on the F1 to F9 keys.
#include "editor/editing/fgrp.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "editor/core/editor.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/velmar.h"
#include "editor/core/video.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "platform/keycodes.h"

HistoryList replaceSearchHistory = {};
HistoryList replaceWithHistory = {};
HistoryList findHistory = {};
int lastReplaceCount = 0;
int lastRefusedCount = 0;

namespace {

// Told once after a Find & Replace that left occurrences because their lines
// would have grown past 255 characters.
const char lineTooLongText[] = "Line too Long, Not All Replaced";

int lineLength(int i)
{
    const char *text = lineTable[i].text;
    return text == nullptr ? 0 : static_cast<int>(strlen(text));
}

// The horizontal offset that shows text position m of a line of this length,
// starting from the offset in use: a match right of the view brings the line's end
// into view; one left of it (or still not visible) brings the view back to the
// start, or puts the match on the first column when it lies beyond the first
// screen width.
int offsetShowing(int m, int length)
{
    int offset = horizontalOffset;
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

// F3: a new empty line below the current one, and the cursor onto it.
void insertLine()
{
    if (!insertLineAfter(currentLine))
        return;
    cursorRow++;
    if (horizontalOffset != 0) {
        if (cursorRow == bottomRow) {
            cursorRow = bottomRow - 1;
            topLine++;
        }
        horizontalOffset = 0;
        drawWindow(topLine, firstTextRow);
    } else if (cursorRow == bottomRow) {
        cursorRow = bottomRow - 1;
        topLine++;
        scrollText(firstTextRow, bottomRow - 1, 1, 1);
    } else if (cursorRow == bottomRow - 1) {
        clearToEnd(cursorRow, 1);
    } else {
        scrollText(cursorRow, bottomRow - 1, 0, 1);
    }
    adjustBlockForLine(true);
    cursorColumn = 1;
}

// F5: the text from the cursor on moves to a new line below; the cursor stays.
void splitLine()
{
    if (!insertLineAfter(currentLine))
        return;
    int d = textPosition(cursorColumn);
    if (currentText != nullptr && d <= currentLength) {
        const char *tail = currentText + d;
        int length = static_cast<int>(strlen(tail));
        if (!allocateLine(length, currentLine + 1)) {
            showMessage(errFileTooLarge);
        } else {
            if (length > 0)
                strcpy(lineTable[currentLine + 1].text, currentText + d);
            if (d == 0)
                releaseCurrentLine();
            else
                memset(currentText + d, 0, lineTable[currentLine].capacity - d);
        }
    }
    // The inserted line is there even when its text could not be stored.
    adjustBlockForLine(true);
    drawWindow(currentLine, cursorRow);
}

// F7: a copy of the current line below it; the cursor moves onto the copy's row.
void duplicateLine()
{
    if (!insertLineAfter(currentLine))
        return;
    if (currentText != nullptr && currentLength > 0) {
        if (allocateLine(currentLength + 1, currentLine + 1))
            strcpy(lineTable[currentLine + 1].text, currentText);
        else
            showMessage(errFileTooLarge);
    }
    adjustBlockForLine(true);
    if (cursorRow + 1 <= bottomRow - 1)
        cursorRow++;
    drawWindow(currentLine + 1, cursorRow);
}

// F8: marks the start, then the other end of the block.
void markBlock()
{
    if (blockDefined == 2) {
        showMessage(errBlockDefined);
        return;
    }
    if (blockDefined == 1) {
        if (currentLine < blockStart)
            blockStart = currentLine;
        else
            blockStop = currentLine;
        blockDefined = 2;
    } else {
        blockDefined = 1;
        blockStart = currentLine;
        blockStop = currentLine;
    }
    drawModeIndicators();
    drawWindow(topLine, firstTextRow);
}

// Searches for piece from line i, position s; true with the match in line and m.
bool searchForward(const char *piece, int &line, int &m)
{
    int s = textPosition(cursorColumn) + 1;
    for (int i = currentLine; i < lineCount; i++) {
        const char *text = lineTable[i].text;
        bool searchable = text != nullptr && !(i == currentLine && s - 1 >= lineLength(i));
        if (searchable) {
            int found = findText(text + s, piece);
            if (found >= 0) {
                line = i;
                m = s + found;
                return true;
            }
        }
        s = 0;
        if (pollBreak())
            return false;
    }
    return false;
}

// F4: forward to the next occurrence after the cursor.
void findNext()
{
    char piece[historyEntrySize];
    if (!pickFromHistory(promptSearch, piece, findHistory))
        return;
    clearBreak();
    int i = 0, m = 0;
    if (!searchForward(piece, i, m)) {
        showMessage(errStringNotFound);
        return;
    }
    int row = cursorRow + (i - currentLine);
    if (row > bottomRow - 1) {
        topLine = i;
        cursorRow = firstTextRow;
        drawWindow(i, firstTextRow);
    } else {
        cursorRow = row;
    }
    int offset = offsetShowing(m, lineLength(i));
    if (offset != horizontalOffset) {
        horizontalOffset = offset;
        drawWindow(topLine, firstTextRow);
    }
    cursorColumn = columnOf(m);
    placeCursor(cursorRow, cursorColumn);
    if (editorSettings.soundMode)
        beep();
}

// The verify question for the occurrence at p of line i: the line on the first
// text row with the occurrence highlighted. 1 replace, 0 skip, -1 Esc.
int verifyOccurrence(int i, int p, const char *search)
{
    horizontalOffset = offsetShowing(p, lineLength(i));
    drawWindow(i, firstTextRow);
    writeText(search, colours.highlightColour, firstTextRow, columnOf(p));
    char number[16];
    snprintf(number, sizeof number, "%4d ", i + 1);
    writeText(number, colours.titleColour, 1, 15);
    if (editorSettings.soundMode)
        beep();
    char answer[4] = "";
    bool accepted = askText(promptReplaceYesNo, answer, 2);
    if (!accepted && inputEscaped)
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
    if (r > searchLength && !ensureLineRoom(i, length + r - searchLength))
        return noMemory;
    char *text = lineTable[i].text;
    memmove(text + p + r, text + p + searchLength, static_cast<size_t>(length - p - searchLength + 1));
    memcpy(text + p, replacement, static_cast<size_t>(r));
    return replaced;
}

void showReplaceCount(int count)
{
    const int top = 10, left = 33, bottom = 14, right = 46;
    static SavedArea saved;
    saveArea(saved, top, left, bottom, right);
    drawBox(top, left, bottom, right, 3, colours.highlightColour, colours.selectColour);
    char number[16];
    snprintf(number, sizeof number, "%d", count);
    writeText("Replaced", colours.selectColour, 11, 36);
    writeText(number, colours.selectColour, 12, 39);
    writeText("Times.", colours.selectColour, 13, 37);
    pause(1000);
    restoreArea(saved);
}

// Replaces every occurrence from the start of the current line to the end of the
// file; the counts go to lastReplaceCount and lastRefusedCount.
void replaceAll(const char *search, const char *replacement, bool &asked)
{
    int searchLength = static_cast<int>(strlen(search));
    int r = static_cast<int>(strlen(replacement));
    for (int i = currentLine; i < lineCount; i++) {
        int p = 0;
        while (lineTable[i].text != nullptr) {
            int found = findText(lineTable[i].text + p, search);
            if (found < 0)
                break;
            p += found;
            if (editorSettings.verifyMode) {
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
                lastRefusedCount++;
                p += searchLength;
                continue;
            }
            lastReplaceCount++;
            p += r;
        }
    }
}

// F1: replaces every occurrence from the start of the current line on.
void findAndReplace()
{
    int savedOffset = horizontalOffset;
    char search[historyEntrySize];
    char replacement[historyEntrySize];
    if (!pickFromHistory(promptSearch, search, replaceSearchHistory))
        return;
    if (!pickFromHistory(promptReplace, replacement, replaceWithHistory))
        return;
    clearBreak();
    lastReplaceCount = 0;
    lastRefusedCount = 0;
    bool asked = false;
    // An empty search string would match everywhere without end: it is not searched.
    if (search[0] != '\0')
        replaceAll(search, replacement, asked);
    clearBreak();
    if (asked)
        drawMenuBar(true); // the verify question wrote the line number over the bar
    if (lastReplaceCount > 0)
        showReplaceCount(lastReplaceCount);
    if (lastRefusedCount > 0)
        showMessageText(lineTooLongText);
    else if (lastReplaceCount == 0)
        showMessage(errStringNotFound);
    horizontalOffset = savedOffset;
    drawWindow(topLine, firstTextRow);
}

// F6: the current line goes.
void deleteWholeLine()
{
    deleteLine(true);
}

// The keys of the group with their commands.
const KeyCommand functionKeys[] = {
    {scanF1, "Find & Replace", findAndReplace},
    {scanF2, "Delete Word", deleteWord},
    {scanF3, "Line Insert", insertLine},
    {scanF4, "Find", findNext},
    {scanF5, "Line Split", splitLine},
    {scanF6, "Line Delete", deleteWholeLine},
    {scanF7, "Line Duplicate", duplicateLine},
    {scanF8, "Block Mark", markBlock},
};

} // namespace

void handleFunctionKey(int scanCode)
{
    if (scanCode == scanF9) { // the alarm, no command
        alarm();
        return;
    }
    if (!checkCurrentLine())
        return;
    const KeyCommand *key = findKeyCommand(functionKeys, std::size(functionKeys), scanCode);
    if (key != nullptr)
        key->run();
}
