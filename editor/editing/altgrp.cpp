// altgrp: the commands on the Alt+F1 to Alt+F10 keys: Undelete, the block
// information box, Goto line, Swap Letter and Swap Case.
#include "editor/editing/altgrp.h"

#include <cstdio>

#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
#include "editor/core/video.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "platform/keycodes.h"

namespace {

// The block information box covers rows 10 to 16, columns 27 to 57 at 25 x 80; it
// moves with the centre on other sizes.
const int infoTop = 10, infoLeft = 27, infoBottom = 16, infoRight = 57;
SavedArea infoCells;

void writeInfoLine(const char *format, int number, int row, int column)
{
    char text[40];
    snprintf(text, sizeof text, format, number);
    writeText(text, colours.selectColour, row, column);
}

// Waits for Esc; a mouse button press counts as Esc, other keys are ignored.
void waitForEscape()
{
    for (;;) {
        KeyEvent key;
        if (waitKeyOrPress(key)) {
            mouseState.leftPressed = false;
            mouseState.rightPressed = false;
            return;
        }
        if (key.charCode == charEscape)
            return;
    }
}

} // namespace

// Alt+F3: where the block starts and stops and how long it is, 1-based as on the
// status line. Changes no editor state.
void showBlockInfo()
{
    saveCursor();
    hidePointer();
    int top = centredRow(infoTop), left = centredColumn(infoLeft);
    int bottom = centredRow(infoBottom), right = centredColumn(infoRight);
    saveArea(infoCells, top, left, bottom, right);
    drawBox(top, left, bottom, right, boxDouble, colours.menuFrameColour, colours.selectColour);
    if (win->blockDefined != 0) {
        writeInfoLine("Block Start: %d", win->blockStart + 1, centredRow(11), centredColumn(30));
        writeInfoLine("Block Stop: %d", win->blockStop + 1, centredRow(12), centredColumn(31));
        writeInfoLine("Block Length: %d Lines", win->blockStop - win->blockStart + 1, centredRow(13),
                      centredColumn(29));
    } else {
        writeText("No Block Defined", colours.selectColour, centredRow(12), centredColumn(35));
    }
    writeText("Hit Esc Key to Continue... ", colours.selectColour, centredRow(15), centredColumn(29));
    placeCursor(centredRow(15), centredColumn(55));
    waitForEscape();
    hidePointer();
    restoreArea(infoCells);
    restoreCursor();
}

// Alt+F4: the line asked for becomes the window's first line, the cursor in
// column 1 of it; the view's horizontal offset stays.
void gotoLine()
{
    int n = 0;
    int last = win->file->lineCount > 0 ? win->file->lineCount : 1; // a range to ask in, even for no lines
    if (!askNumber(promptMoveToLine, 1, last, n))
        return;
    win->cursorColumn = 1;
    win->cursorRow = win->firstTextRow;
    win->topLine = n - 1;
    drawWindow(win->topLine, win->firstTextRow);
}

// Alt+F6: the character under the cursor and the next change places; the cursor
// stays, so a second Alt+F6 swaps them back.
void swapLetter()
{
    int p = textPosition(win->cursorColumn);
    if (p + 1 >= win->currentLength)
        return;
    noteLineChange(win->currentLine);
    char c = win->currentText[p];
    win->currentText[p] = win->currentText[p + 1];
    win->currentText[p + 1] = c;
    drawLine(win->currentLine, win->cursorRow);
}

// Alt+F7: a letter A to Z or a to z under the cursor changes case (no other
// character does), then the cursor moves right as the Right key moves it.
void swapCase()
{
    int p = textPosition(win->cursorColumn);
    if (p >= win->currentLength)
        return;
    noteLineChange(win->currentLine);
    char &c = win->currentText[p];
    if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c + ('a' - 'A'));
    else if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - ('a' - 'A'));
    drawLine(win->currentLine, win->cursorRow);
    keyRight();
}
