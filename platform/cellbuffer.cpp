// cellbuffer: the cell buffer and the cursor that both console backends keep.
#include "platform/cellbuffer.h"

namespace {

// Keeps a grid of character cells and a cursor in memory, and notes which rows changed. Each write
// first clips its run to the size in use, then marks its row and stores the cells; reads clip the
// same way and mark nothing. A scroll moves cells inside the grid and also records its net
// movement. Whoever shows the buffer takes the record, which empties it, so each taker sees only
// what came since the last one. The vio* calls apply these functions to the one shared
// `screenBuffer`.
const Cell blankCell = {' ', 0x07};

// The part of a run of `count` cells at (row, column) that lies on the screen: the
// first screen column, how many source cells to skip, and how many cells remain.
bool clipRun(const CellBuffer &buffer, int row, int column, int count, int &first, int &skip, int &length)
{
    if (row < 0 || row >= buffer.rows || count <= 0)
        return false;
    skip = column < 0 ? -column : 0;
    first = column + skip;
    length = count - skip;
    if (first >= buffer.columns || length <= 0)
        return false;
    if (first + length > buffer.columns)
        length = buffer.columns - first;
    return true;
}

// `value` kept within 0..below-1.
int clampBelow(int value, int below)
{
    // Needs `below` of at least 1, which cellBufferSetSize ensures for both dimensions.
    return value < 0 ? 0 : value >= below ? below - 1 : value;
}

// Scrolls over the same rows add up; a scroll of other rows, or one that blanks all
// of its rows, leaves no one move that explains the changes (the flush then compares
// the rows cell by cell).
void recordScroll(BufferChanges &changes, int top, int bottom, int lines)
{
    // Rows are marked before any early return, so they stay marked even when the move itself
    // cannot be described.
    for (int row = top; row <= bottom; row++)
        changes.rowChanged[row] = true;
    // Once set, this holds until the changes are taken; later scrolls then only mark rows.
    if (changes.scrollsDiffer)
        return;
    if (lines >= bottom - top + 1 || -lines >= bottom - top + 1) {
        changes.scrollsDiffer = true;
    } else if (changes.scrollLines == 0) {
        changes.scrollTop = top;
        changes.scrollBottom = bottom;
        changes.scrollLines = lines;
    } else if (changes.scrollTop == top && changes.scrollBottom == bottom) {
        changes.scrollLines += lines;
    } else {
        changes.scrollsDiffer = true;
    }
}

BufferChanges noChanges()
{
    BufferChanges changes = {};
    return changes;
}

} // namespace

void cellBufferReset(CellBuffer &buffer)
{
    for (auto &row : buffer.cells) {
        for (Cell &cell : row)
            cell = blankCell;
    }
    buffer.cursorRow = 0;
    buffer.cursorColumn = 0;
    buffer.cursorStart = 13;
    buffer.cursorEnd = 14;
    buffer.cursorVisible = true;
    // The loops above store cells directly and mark no rows, so every row is reported here.
    buffer.changes = cellBufferAllChanged();
}

void cellBufferSetSize(CellBuffer &buffer, int rows, int columns)
{
    // A request for 200 by 400 becomes 128 by 320, and 0 becomes 1, so indexes stay within the
    // array.
    buffer.rows = rows < 1 ? 1 : rows > maxScreenRows ? maxScreenRows : rows;
    buffer.columns = columns < 1 ? 1 : columns > maxScreenColumns ? maxScreenColumns : columns;
    // The whole array is blanked, not just the size in use, so a later larger size uncovers no old
    // cells.
    for (auto &row : buffer.cells) {
        for (Cell &cell : row)
            cell = blankCell;
    }
    // Must follow the new size, because the cursor is clamped against it.
    cellBufferSetCursor(buffer, buffer.cursorRow, buffer.cursorColumn);
    buffer.changes = cellBufferAllChanged();
    // Counts every call, even one that sets the same size, since the cells were blanked anyway.
    buffer.sizeChanges++;
}

void cellBufferWriteCells(CellBuffer &buffer, int row, int column, const Cell *cells, int count)
{
    int first, skip, length;
    if (!clipRun(buffer, row, column, count, first, skip, length))
        return;
    // Marked only after clipping succeeds, so a write wholly off the screen leaves no trace. The
    // row is marked even if the new cells equal the old ones.
    buffer.changes.rowChanged[row] = true;
    for (int i = 0; i < length; i++)
        buffer.cells[row][first + i] = cells[skip + i];
}

void cellBufferWriteText(CellBuffer &buffer, int row, int column, const unsigned char *text, int count,
                         unsigned char attr)
{
    int first, skip, length;
    if (!clipRun(buffer, row, column, count, first, skip, length))
        return;
    buffer.changes.rowChanged[row] = true;
    for (int i = 0; i < length; i++)
        buffer.cells[row][first + i] = Cell{text[skip + i], attr};
}

void cellBufferWriteAttributes(CellBuffer &buffer, int row, int column, int count, unsigned char attr)
{
    int first, skip, length;
    if (!clipRun(buffer, row, column, count, first, skip, length))
        return;
    buffer.changes.rowChanged[row] = true;
    // The characters stay; only the attribute bytes change.
    for (int i = 0; i < length; i++)
        buffer.cells[row][first + i].attr = attr;
}

void cellBufferFill(CellBuffer &buffer, int row, int column, int count, Cell cell)
{
    int first, skip, length;
    if (!clipRun(buffer, row, column, count, first, skip, length))
        return;
    buffer.changes.rowChanged[row] = true;
    for (int i = 0; i < length; i++)
        buffer.cells[row][first + i] = cell;
}

void cellBufferRead(const CellBuffer &buffer, int row, int column, Cell *cells, int count)
{
    // All `count` cells are blanked first, so the parts cut off by clipping are defined; the
    // caller's array must hold `count` cells.
    for (int i = 0; i < count; i++)
        cells[i] = blankCell;
    int first, skip, length;
    if (!clipRun(buffer, row, column, count, first, skip, length))
        return;
    for (int i = 0; i < length; i++)
        cells[skip + i] = buffer.cells[row][first + i];
}

void cellBufferScroll(CellBuffer &buffer, int top, int left, int bottom, int right, int lines, bool up,
                      Cell fill)
{
    top = top < 0 ? 0 : top;
    left = left < 0 ? 0 : left;
    bottom = bottom >= buffer.rows ? buffer.rows - 1 : bottom;
    right = right >= buffer.columns ? buffer.columns - 1 : right;
    if (top > bottom || left > right || lines == 0)
        return;
    int height = bottom - top + 1;
    // After this, `lines` is between 1 and the height; at the full height no source row lies
    // inside, so every row gets `fill`.
    if (lines < 0 || lines > height)
        lines = height;
    recordScroll(buffer.changes, top, bottom, up ? lines : -lines);
    // Rows are visited so that each source is read before it is overwritten. Scrolling rows 2 to 5
    // up by 1 copies 3 to 2, 4 to 3, 5 to 4, then fills 5; scrolling down starts at row 5.
    for (int i = 0; i < height; i++) {
        int row = up ? top + i : bottom - i;
        int from = up ? row + lines : row - lines;
        bool fromInside = up ? from <= bottom : from >= top;
        for (int column = left; column <= right; column++)
            buffer.cells[row][column] = fromInside ? buffer.cells[from][column] : fill;
    }
}

void cellBufferSetCursor(CellBuffer &buffer, int row, int column)
{
    buffer.cursorRow = clampBelow(row, buffer.rows);
    buffer.cursorColumn = clampBelow(column, buffer.columns);
}

bool cellBufferBlockCursor(const CellBuffer &buffer)
{
    return buffer.cursorStart == 0;
}

BufferChanges cellBufferTakeChanges(CellBuffer &buffer)
{
    // Copied before the reset; the caller now holds the only record of these changes.
    BufferChanges taken = buffer.changes;
    buffer.changes = noChanges();
    return taken;
}

BufferChanges cellBufferAllChanged()
{
    BufferChanges changes = noChanges();
    for (bool &changed : changes.rowChanged)
        changed = true;
    return changes;
}

// ---- the vio* calls of console.h ------------------------------------------------

CellBuffer screenBuffer;

void vioWriteCells(int row, int column, const Cell *cells, int count)
{
    cellBufferWriteCells(screenBuffer, row, column, cells, count);
}

void vioWriteText(int row, int column, const unsigned char *text, int count, unsigned char attr)
{
    cellBufferWriteText(screenBuffer, row, column, text, count, attr);
}

void vioWriteAttributes(int row, int column, int count, unsigned char attr)
{
    cellBufferWriteAttributes(screenBuffer, row, column, count, attr);
}

void vioFillCells(int row, int column, int count, Cell cell)
{
    cellBufferFill(screenBuffer, row, column, count, cell);
}

void vioReadCells(int row, int column, Cell *cells, int count)
{
    cellBufferRead(screenBuffer, row, column, cells, count);
}

void vioScroll(int top, int left, int bottom, int right, int lines, bool up, Cell fill)
{
    cellBufferScroll(screenBuffer, top, left, bottom, right, lines, up, fill);
}

void vioGetSize(int &rows, int &columns)
{
    rows = screenBuffer.rows;
    columns = screenBuffer.columns;
}

// Compare with an earlier value for inequality to learn whether the screen was blanked in between.
unsigned vioSizeChanges()
{
    return screenBuffer.sizeChanges;
}

void vioSetCursorPosition(int row, int column)
{
    cellBufferSetCursor(screenBuffer, row, column);
}

void vioGetCursorPosition(int &row, int &column)
{
    row = screenBuffer.cursorRow;
    column = screenBuffer.cursorColumn;
}

void vioSetCursorShape(int start, int end)
{
    // Stored as given, without a range check; no row is marked, as cursor changes are not part of
    // the change record.
    screenBuffer.cursorStart = start;
    screenBuffer.cursorEnd = end;
}

void vioGetCursorShape(int &start, int &end)
{
    start = screenBuffer.cursorStart;
    end = screenBuffer.cursorEnd;
}

void vioSetCursorVisible(bool visible)
{
    screenBuffer.cursorVisible = visible;
}

bool vioCursorVisible()
{
    return screenBuffer.cursorVisible;
}
