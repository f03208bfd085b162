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
    return blockStop - blockStart + 1;
}

// Gives destination d a copy of line source with the same capacity; false when
// memory ran out (d then stays without storage).
bool copyLine(int source, int d)
{
    const LineEntry from = lineTable[source];
    if (from.text == nullptr) {
        allocateLine(0, d);
        return true;
    }
    if (!allocateLine(from.capacity - 1, d))
        return false;
    strcpy(lineTable[d].text, from.text);
    return true;
}

} // namespace

int copyBlock()
{
    int n = blockLength();
    int first = currentLine + 1;
    int end = std::max(lineCount, first); // entries in use after the copy starts
    if (n <= 0 || end + n > maxLines) {
        showMessage(errNoMoreLines);
        return 0;
    }
    // Open a gap of n free records after the current line.
    int after = std::max(lineCount - first, 0);
    if (after > 0)
        memmove(&lineTable[first + n], &lineTable[first], static_cast<size_t>(after) * sizeof(LineEntry));
    for (int d = first; d < first + n; d++) {
        lineTable[d].capacity = 0;
        lineTable[d].text = nullptr;
    }
    int shift = blockStart > currentLine ? n : 0; // the source lines moved with the gap
    for (int k = 0; k < n; k++) {
        if (copyLine(blockStart + shift + k, first + k))
            continue;
        // Out of memory: release the copies made so far and close the gap again.
        for (int d = first; d < first + k; d++)
            freeLineText(d);
        if (after > 0)
            memmove(&lineTable[first], &lineTable[first + n], static_cast<size_t>(after) * sizeof(LineEntry));
        for (int d = first + after; d < first + after + n; d++) {
            lineTable[d].capacity = 0;
            lineTable[d].text = nullptr;
        }
        showMessage(errFileTooLarge);
        return 0;
    }
    adjustErrorsForBlock(false, n);
    blockStart += shift;
    blockStop += shift;
    return n;
}

int deleteBlock()
{
    if (blockStart < 0 || blockStart >= lineCount)
        return 0;
    int stop = std::min(blockStop, lineCount - 1);
    int n = stop - blockStart + 1;
    adjustErrorsForBlock(true, n);
    for (int k = blockStart; k <= stop; k++)
        freeLineText(k);
    int after = lineCount - stop - 1;
    if (after > 0)
        memmove(&lineTable[blockStart], &lineTable[stop + 1], static_cast<size_t>(after) * sizeof(LineEntry));
    for (int i = lineCount - n; i < lineCount; i++) {
        lineTable[i].capacity = 0;
        lineTable[i].text = nullptr;
    }
    if (currentLine >= 0 && currentLine < maxLines)
        currentText = lineTable[currentLine].text;
    return n;
}

void moveBlock()
{
    blockDefined = 2;
    if (blockStart <= currentLine && currentLine < blockStop)
        return;
    int n = blockLength();
    // The build error list sees the move as a copy after the current line followed
    // by the removal of the block from wherever that copy left it.
    adjustErrorsForBlock(false, n);
    int shift = blockStart > currentLine ? n : 0;
    blockStart += shift;
    blockStop += shift;
    adjustErrorsForBlock(true, n);
    blockStart -= shift;
    blockStop -= shift;

    LineEntry *table = lineTable;
    if (blockStart > currentLine) {
        std::rotate(table + currentLine + 1, table + blockStart, table + blockStop + 1);
        blockStart = currentLine + 1;
    } else {
        std::rotate(table + blockStart, table + blockStop + 1, table + currentLine + 1);
        blockStart = currentLine + 1 - n;
    }
    blockStop = blockStart + n - 1;
    currentText = lineTable[currentLine].text;
}
