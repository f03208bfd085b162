// disped: the editing screen and the status line.
#include "editor/editing/disped.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/core/fileio.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/ui/pulldown.h"
#include "editor/ui/window.h"


// Paints the active window win as characters on the screen: text rows from the line store, title
// frame, ruler, scroll bar and status row. drawWindow and drawLine take their text through
// visibleText, which applies the horizontal offset, and pick the block colour through inBlock.
// drawEditScreen lays down the fixed parts but no text, and it blanks the status row, so the mode,
// margin and position fields have to be drawn after it. Of win, only scrollMarkerRow is written
// here.
const char statusLabel[] = "Current Line:       Last Line:       Column:      Margin: ";

namespace {

// The text of a line from the horizontal offset on, null when nothing shows.
const char *visibleText(int line)
{
    const char *text = lineText(line);
    // Keeps the returned pointer from passing the terminator. With 10 characters, offset 10 still
    // gives an empty string, while offset 11 gives null.
    if (text == nullptr || static_cast<int>(strlen(text)) < win->horizontalOffset)
        return nullptr;
    return text + win->horizontalOffset;
}

// Both end lines count as inside. blockDefined is not consulted here; drawWindow tests it before
// calling.
bool inBlock(int line)
{
    return win->blockStart <= line && line <= win->blockStop;
}

void writeNumber(const char *format, int value, int row, int column)
{
    char field[8];
    snprintf(field, sizeof field, format, value);
    writeText(field, colours.statusValueColour, row, column);
}

// One indicator: its text when on, three blanks in the off colour otherwise.
void drawIndicator(bool on, const char *text, unsigned char onColour, unsigned char offColour, int column)
{
    if (on)
        writeText(text, onColour, layout.rows, column);
    else
        blankRow(layout.rows, column, 3, offColour);
}

} // namespace

// Does not clear the row first: a line with nothing to show leaves the row as it was.
void drawLine(int line, int row)
{
    if (line < 0 || line >= maxLines)
        return;
    const char *text = visibleText(line);
    if (text == nullptr)
        return;
    writeText(text, inBlock(line) ? colours.selectColour : colours.textColour, row, 1);
}

// Clears and redraws from firstRow down to the row above the ruler, so a caller can repaint just
// the lower part, as splitLine does from the cursor row.
void drawWindow(int firstLine, int firstRow)
{
    clearArea(firstRow, 1, win->bottomRow - 1, rightColumn);
    if (firstLine >= 0 && firstLine < win->file->lineCount && firstLine < maxLines) {
        for (int row = firstRow, line = firstLine; row < win->bottomRow && line < maxLines; row++, line++) {
            const char *text = visibleText(line);
            // Skipping rather than stopping keeps rows and lines in step: line firstLine + k
            // belongs on row firstRow + k.
            if (text == nullptr)
                continue;
            bool marked = win->blockDefined != 0 && inBlock(line);
            writeText(text, marked ? colours.selectColour : colours.textColour, row, 1);
        }
    }
    refreshScrollBar();
}

void drawScrollBar(int top, int bottom, int column, ScrollBarMark mark)
{
    unsigned char attribute = colours.scrollBarColour;
    writeChars(24, attribute, top, column);
    for (int row = top + 1; row < bottom; row++)
        writeChars(177, attribute, row, column);
    writeChars(25, attribute, bottom, column);
    if (mark == barAndMenuMark)
        writeChars(240, attribute, 1, 1);
}

void refreshScrollBar()
{
    // An empty file is drawn as one line; the count itself is the editor loop's.
    int p = win->currentLine < win->file->lineCount ? win->currentLine + 1 : win->file->lineCount;
    // Avoids a division by zero for an empty file; p is then 0 and the marker sits just below the
    // bar's top.
    int count = win->file->lineCount == 0 ? 1 : win->file->lineCount;
    // Redrawing the whole bar wipes the marker from its previous row.
    drawScrollBar(win->firstTextRow, win->bottomRow, layout.columns, barAndMenuMark);
    int row = win->firstTextRow + 1 + static_cast<int>((static_cast<long>(p) * win->scrollBarRange) / count);
    if (row >= win->bottomRow)
        row = win->bottomRow - 1;
    win->scrollMarkerRow = row;
    writeChars(178, colours.scrollBarColour, row, layout.columns);
}

void drawRuler()
{
    writeChars('.', colours.titleColour, win->bottomRow, 1, rightColumn);
    // Tab stops are read from slot 1, and -1 ends the list; a stop outside the screen is skipped
    // without ending it.
    for (int i = 1; i < tabStopCount && i <= 24; i++) {
        int column = win->settings.tabStops[i];
        if (column == -1)
            break;
        if (column >= 1 && column <= layout.columns)
            writeChars('^', colours.tabMarkColour, win->bottomRow, column);
    }
}

void drawTitleFrame(int row)
{
    unsigned char frame = colours.menuFrameColour;
    writeChars(213, frame, row, 1);
    writeChars(205, frame, row, 2, layout.columns - 2);
    writeChars(184, frame, row, layout.columns);
    // A file that may not be written says so beside its name.
    std::string name = " " + displayName(win->file->fileName) + (win->file->readOnly ? " (Read-Only) " : " ");
    int length = static_cast<int>(name.size());
    // Centres the name with its blanks: 12 characters on 80 columns start at column 34, with frame
    // pieces at 33 and 46.
    int column = layout.columns / 2 - length / 2;
    int room = layout.columns - 4;
    // On 80 columns this happens from 78 characters on, so the name is always longer than room
    // (76) and the substr start cannot go negative.
    if (column < 2) {
        // A long name shows its end, which names the file; the frame pieces stay on screen.
        name = name.substr(name.size() - static_cast<size_t>(room));
        length = room;
        column = 2;
    }
    writeText(name.c_str(), colours.titleColour, row, column);
    writeChars(181, frame, row, column - 1);
    if (column + length <= layout.columns)
        writeChars(198, frame, row, column + length);
}

void drawEditScreen()
{
    blankRow(layout.rows, 1, layout.columns, colours.statusColour);
    drawTitleFrame(2);
    writeText(statusLabel, colours.statusColour, layout.rows, 1);
    blankRow(1, 1, layout.columns, colours.promptColour);
    drawMenuBar(editorMenus);
    drawRuler();
    // Draws the bar without its position marker, which comes with refreshScrollBar at the end of
    // drawWindow.
    drawScrollBar(3, win->bottomRow, layout.columns, barAndMenuMark);
    drawErrorBoxFrame();
}

void drawModeIndicators()
{
    drawIndicator(win->blockDefined != 0, "Blk", colours.selectColour, colours.statusColour, 66);
    drawIndicator(win->settings.verifyMode != 0, "Ver", colours.flagOnColour, colours.statusColour, 74);
    bool ascending = win->settings.sortAscending != 0;
    writeChars(ascending ? 24 : 25, ascending ? colours.flagSetColour : colours.flagClearColour, layout.rows, 64);
    drawIndicator(win->settings.soundMode != 0, "Snd", colours.flagOnColour, colours.textColour, 70);
    if (win->settings.compressMode != 0)
        writeText("Cmp", colours.flagSetColour, layout.rows, 78);
    else
        writeText("Exp", colours.flagClearColour, layout.rows, 78);
}

void drawMarginField()
{
    writeNumber("%3d ", win->settings.rightMargin, layout.rows, 59);
}

void drawLineNumber(int lineNumber, int row, int column, unsigned char attribute, int blankAttribute)
{
    // Five digits take the blank column before the field; up to 9999 the field is
    // four digits and a blank, and that column its blank again.
    char field[16];
    // Either way the last digit lands on the same column: at column 15, 999 and 12345 both end on
    // column 18.
    snprintf(field, sizeof field, "%4d ", lineNumber);
    if (lineNumber > 9999)
        writeText(field, attribute, row, column - 1);
    else {
        writeText(field, attribute, row, column);
        if (blankAttribute >= 0)
            writeChars(' ', static_cast<unsigned char>(blankAttribute), row, column - 1);
    }
}

void drawPositionFields(int lineNumber, int column)
{
    // The columns 15, 32, 46 and 59 (margin) fall in the gaps of statusLabel, so a change to its
    // wording or spacing must move them too.
    drawLineNumber(lineNumber, layout.rows, 15, colours.statusValueColour, colours.statusColour);
    drawLineNumber(win->file->lineCount, layout.rows, 32, colours.statusValueColour, colours.statusColour);
    // Adding the offset turns the screen column into the column within the line: screen column 5
    // at offset 20 shows 25.
    writeNumber("%3d ", column + win->horizontalOffset, layout.rows, 46);
}

void drawErrorBoxFrame()
{
    int top = errorBoxTop();
    if (buildErrorMode) // the build error window is open
        drawBox(top, 1, top + 3, layout.columns, boxDouble, colours.highlightColour, colours.menuTextColour);
}
