// blkmoves: copying, deleting and moving the marked block of whole lines.
#include "editor/editing/blkmoves.h"

#include <algorithm>
#include <cstring>

#include "editor/builderr/blderrs.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"

namespace {

int blockLength()
{
    return win.blockStop - win.blockStart + 1;
}

// Gives destination d a copy of line source with the same capacity; false when
// memory ran out (d then stays without storage).
bool copyLine(int source, int d)
{
    const LineEntry from = win.lineTable[source];
    if (from.text == nullptr) {
        allocateLine(0, d);
        return true;
    }
    if (!allocateLine(from.capacity - 1, d))
        return false;
    strcpy(win.lineTable[d].text, from.text);
    return true;
}

} // namespace

int copyBlock()
{
    int n = blockLength();
    int first = win.currentLine + 1;
    int end = std::max(win.lineCount, first); // entries in use after the copy starts
    if (n <= 0 || end + n > maxLines) {
        showMessage(errNoMoreLines);
        return 0;
    }
    // Open a gap of n free records after the current line.
    int after = std::max(win.lineCount - first, 0);
    if (after > 0)
        memmove(&win.lineTable[first + n], &win.lineTable[first], static_cast<size_t>(after) * sizeof(LineEntry));
    for (int d = first; d < first + n; d++) {
        win.lineTable[d].capacity = 0;
        win.lineTable[d].text = nullptr;
    }
    int shift = win.blockStart > win.currentLine ? n : 0; // the source lines moved with the gap
    for (int k = 0; k < n; k++) {
        if (copyLine(win.blockStart + shift + k, first + k))
            continue;
        // Out of memory: release the copies made so far and close the gap again.
        for (int d = first; d < first + k; d++)
            freeLineText(d);
        if (after > 0)
            memmove(&win.lineTable[first], &win.lineTable[first + n], static_cast<size_t>(after) * sizeof(LineEntry));
        for (int d = first + after; d < first + after + n; d++) {
            win.lineTable[d].capacity = 0;
            win.lineTable[d].text = nullptr;
        }
        showMessage(errFileTooLarge);
        return 0;
    }
    adjustErrorsForBlock(false, n);
    win.blockStart += shift;
    win.blockStop += shift;
    return n;
}

int deleteBlock()
{
    if (win.blockStart < 0 || win.blockStart >= win.lineCount)
        return 0;
    int stop = std::min(win.blockStop, win.lineCount - 1);
    int n = stop - win.blockStart + 1;
    adjustErrorsForBlock(true, n);
    for (int k = win.blockStart; k <= stop; k++)
        freeLineText(k);
    int after = win.lineCount - stop - 1;
    if (after > 0)
        memmove(&win.lineTable[win.blockStart], &win.lineTable[stop + 1], static_cast<size_t>(after) * sizeof(LineEntry));
    for (int i = win.lineCount - n; i < win.lineCount; i++) {
        win.lineTable[i].capacity = 0;
        win.lineTable[i].text = nullptr;
    }
    if (win.currentLine >= 0 && win.currentLine < maxLines)
        win.currentText = win.lineTable[win.currentLine].text;
    return n;
}

void moveBlock()
{
    win.blockDefined = 2;
    if (win.blockStart <= win.currentLine && win.currentLine < win.blockStop)
        return;
    int n = blockLength();
    // The build error list sees the move as a copy after the current line followed
    // by the removal of the block from wherever that copy left it.
    adjustErrorsForBlock(false, n);
    int shift = win.blockStart > win.currentLine ? n : 0;
    win.blockStart += shift;
    win.blockStop += shift;
    adjustErrorsForBlock(true, n);
    win.blockStart -= shift;
    win.blockStop -= shift;

    LineEntry *table = win.lineTable;
    if (win.blockStart > win.currentLine) {
        std::rotate(table + win.currentLine + 1, table + win.blockStart, table + win.blockStop + 1);
        win.blockStart = win.currentLine + 1;
    } else {
        std::rotate(table + win.blockStart, table + win.blockStop + 1, table + win.currentLine + 1);
        win.blockStart = win.currentLine + 1 - n;
    }
    win.blockStop = win.blockStart + n - 1;
    win.currentText = win.lineTable[win.currentLine].text;
}
