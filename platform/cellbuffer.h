// cellbuffer: the 25 x 80 cell buffer and the cursor, and the vio* calls of the
// console, which write the one buffer `screenBuffer` that both backends show.
//
// Every write is clipped to the screen and never wraps to the next row; reads give
// blanks (attribute 07) for the part outside the screen.
#pragma once

#include "platform/console.h"

struct CellBuffer {
    Cell cells[screenRows][screenColumns];
    int cursorRow;      // 0-based
    int cursorColumn;   // 0-based
    int cursorStart;    // first scan line of the cursor (0: a block)
    int cursorEnd;      // last scan line
    bool cursorVisible;
};

// The screen the program writes, the same for both backends: the terminal backend
// sends it to the tty, the virtual one keeps it for tests. The vio* calls of
// console.h work on it.
extern CellBuffer screenBuffer;

// Blank cells (attribute 07), cursor visible at the top-left, shape 13 to 14.
void cellBufferReset(CellBuffer &buffer);
void cellBufferWriteCells(CellBuffer &buffer, int row, int column, const Cell *cells, int count);
void cellBufferWriteText(CellBuffer &buffer, int row, int column, const unsigned char *text, int count,
                         unsigned char attr);
void cellBufferWriteAttributes(CellBuffer &buffer, int row, int column, int count, unsigned char attr);
void cellBufferFill(CellBuffer &buffer, int row, int column, int count, Cell cell);
void cellBufferRead(const CellBuffer &buffer, int row, int column, Cell *cells, int count);
// Scrolls the rectangle (inclusive corners) by `lines` rows, up or down; freed rows
// get `fill`. A count of at least the height (or a negative one) blanks it all.
void cellBufferScroll(CellBuffer &buffer, int top, int left, int bottom, int right, int lines, bool up,
                      Cell fill);
void cellBufferSetCursor(CellBuffer &buffer, int row, int column);
// True when the cursor shape is a block (it starts at scan line 0).
bool cellBufferBlockCursor(const CellBuffer &buffer);
