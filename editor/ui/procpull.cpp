// procpull: the commands that exist only in the editor's menus.
#include "editor/ui/procpull.h"

#include <cstdio>

#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/runstate.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "editor/editing/fgrp.h"
#include "editor/ui/reports.h"

SortLabels sortLabels;

namespace {

const int largestLineCount = 100; // lines Insert Lines and Delete Lines take at once

// The number goes right-aligned into indexes 8 to 10 and a blank into 11: a column
// of one or two digits leaves index 8 blank, and a column of three digits (a zone
// read from a file may reach 255) still fits the label.
void writeZoneColumn(char *label, int column)
{
    if (column < 0)
        column = 0;
    if (column > 999)
        column = 999;
    snprintf(label + 8, sortLabelSize - 8, "%3d ", column);
}

// The current line follows the cursor, as each pass of the command loop makes it.
void followCursor()
{
    win->currentLine = win->topLine + win->cursorRow - win->firstTextRow;
    refreshCurrentLine();
}

// F6 that many times from the current line down; stops when no line of the file is
// left under the cursor (the first press still reports an illegal line).
void deleteLines(int count)
{
    for (int i = 0; i < count; i++) {
        if (i > 0 && win->currentLine >= win->file->lineCount)
            return;
        deleteLine(deleteCurrentLine);
        followCursor();
    }
}

} // namespace

void refreshSortLabels()
{
    writeZoneColumn(sortLabels.start, win->settings.sortZoneStart);
    writeZoneColumn(sortLabels.stop, win->settings.sortZoneStop);
}

void setSortStart()
{
    int column = 0;
    if (askNumber(promptSortZoneStart, 1, 80, column))
        win->settings.sortZoneStart = static_cast<int16_t>(column);
}

void setSortStop()
{
    int column = 0;
    if (askNumber(promptSortZoneEnd, 1, 80, column))
        win->settings.sortZoneStop = static_cast<int16_t>(column);
}

void flipSortDirection()
{
    win->settings.sortAscending = win->settings.sortAscending == 0;
    drawModeIndicators();
}

void setRightMargin()
{
    int margin = 0;
    if (askNumber(promptRightMargin, 1, maxLineLength, margin))
        win->settings.rightMargin = static_cast<int16_t>(margin);
    drawMarginField();
    drawModeIndicators();
}

void flipCompression()
{
    win->settings.compressMode = win->settings.compressMode == 0;
    drawModeIndicators();
}

void flipSound()
{
    win->settings.soundMode = win->settings.soundMode == 0;
    drawModeIndicators();
}

void flipVerify()
{
    win->settings.verifyMode = win->settings.verifyMode == 0;
    drawModeIndicators();
}

void insertLinesCommand()
{
    int count = 0;
    if (checkCurrentLine() && askNumber(promptLinesToInsert, 1, largestLineCount, count))
        insertLines(count);
}

void deleteLinesCommand()
{
    int count = 0;
    if (askNumber(promptLinesToDelete, 1, largestLineCount, count))
        deleteLines(count);
}

void copyToPaste()
{
    saveBlock(true);
}

void cutToPaste()
{
    if (saveBlock(true))
        blockDelete(); // the block's lines go, as Block Delete removes them
}

void pasteFromPaste()
{
    insertFile(pasteFile.name);
}
