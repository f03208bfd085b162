// cellbuffer: the cell buffer of the screen's size and the cursor, and the vio* calls of the
// console, which write the one buffer `screenBuffer` that both backends show.
//
// Every write is clipped to the screen and never wraps to the next row; reads give
// blanks (attribute 07) for the part outside the screen. The buffer also records what
// its writes changed since the flush last took the changes: the rows written, and the
// rows a scroll moved, so that the flush looks only at those rows and can repeat the
// scroll on the terminal instead of sending the moved rows again.
#pragma once

#include "platform/console.h"

// What the writes of a buffer changed since the changes were last taken.
struct BufferChanges {
    bool rowChanged[maxScreenRows]; // rows a write or a scroll touched
    int scrollTop;               // the rows the scrolls moved (0-based, inclusive)
    int scrollBottom;
    int scrollLines;             // how far they moved: up when positive, down when negative; 0: none
    bool scrollsDiffer;          // scrolls of different rows came: no one move explains them
};

struct CellBuffer {
    Cell cells[maxScreenRows][maxScreenColumns]; // rows and columns beyond the size stay blank
    int rows = screenRows;       // the size in use
    int columns = screenColumns;
    unsigned sizeChanges = 0;    // how many times cellBufferSetSize gave it a size
    int cursorRow;      // 0-based
    int cursorColumn;   // 0-based
    int cursorStart;    // first scan line of the cursor (0: a block)
    int cursorEnd;      // last scan line
    bool cursorVisible;
    BufferChanges changes; // since cellBufferTakeChanges last took them
};

// The screen the program writes, the same for both backends: the terminal backend
// sends it to the tty, the virtual one keeps it for tests. The vio* calls of
// console.h work on it.
extern CellBuffer screenBuffer;

// Blank cells (attribute 07), cursor visible at the top-left, shape 13 to 14; the
// size stays.
void cellBufferReset(CellBuffer &buffer);
// A new size (kept within 1 to the largest): every cell blank, every row changed, the
// cursor kept inside.
void cellBufferSetSize(CellBuffer &buffer, int rows, int columns);
void cellBufferWriteCells(CellBuffer &buffer, int row, int column, const Cell *cells, int count);
void cellBufferWriteText(CellBuffer &buffer, int row, int column, const unsigned char *text, int count,
                         unsigned char attr);
void cellBufferWriteAttributes(CellBuffer &buffer, int row, int column, int count, unsigned char attr);
void cellBufferFill(CellBuffer &buffer, int row, int column, int count, Cell cell);
void cellBufferRead(const CellBuffer &buffer, int row, int column, Cell *cells, int count);
// Scrolls the rectangle (inclusive corners) by `lines` rows, up or down; freed rows
// get `fill`. A count of at least the height (or a negative one) blanks it all. The
// move is recorded for the flush.
void cellBufferScroll(CellBuffer &buffer, int top, int left, int bottom, int right, int lines, bool up,
                      Cell fill);
void cellBufferSetCursor(CellBuffer &buffer, int row, int column);
// True when the cursor shape is a block (it starts at scan line 0).
bool cellBufferBlockCursor(const CellBuffer &buffer);
// Hands over the changes recorded since the last call, and starts recording afresh.
BufferChanges cellBufferTakeChanges(CellBuffer &buffer);
// Changes that name every row and no scroll: what a buffer of unknown history has.
BufferChanges cellBufferAllChanged();
