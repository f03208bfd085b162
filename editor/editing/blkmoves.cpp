// blkmoves: copying, deleting, moving and writing the marked block of whole lines,
// inserting a file as a block, and keeping the marks right as single lines come
// and go.
#include "editor/editing/blkmoves.h"

#include <algorithm>
#include <cstring>

#include "editor/builderr/blderrs.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/fileio.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/runstate.h"
#include "editor/core/undo.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/editing/disped.h"
#include "editor/ui/reports.h"

namespace {

int blockLength()
{
    return win->blockStop - win->blockStart + 1;
}

// Gives destination d a copy of line source with the same capacity; false when
// memory ran out (d then stays without storage).
bool copyLine(int source, int d)
{
    const LineEntry from = lineEntry(source);
    if (from.text == nullptr) {
        allocateLine(0, d);
        return true;
    }
    if (!allocateLine(from.capacity - 1, d))
        return false;
    strcpy(lineText(d), from.text);
    copyLineOriginal(source, d); // the same line: saved as its original is
    return true;
}

} // namespace

int copyBlock()
{
    int n = blockLength();
    int first = win->currentLine + 1;
    // A gap of n free records after the current line, opened at once.
    LineResult opened = n <= 0 ? LineResult::tableFull : openLines(first, n);
    if (opened != LineResult::done) {
        showMessage(opened == LineResult::noMemory ? errFileTooLarge : errNoMoreLines);
        return 0;
    }
    int shift = win->blockStart > win->currentLine ? n : 0; // the source lines moved with the gap
    for (int k = 0; k < n; k++) {
        if (copyLine(win->blockStart + shift + k, first + k))
            continue;
        // Out of memory: release the copies made so far and close the gap again.
        for (int d = first; d < first + k; d++)
            freeLineText(d);
        int count = win->file->lineCount;
        win->file->lineCount = std::max(count, first) + n; // the gap is closed as lines of the file
        closeLines(first, n);
        win->file->lineCount = count;
        showMessage(errFileTooLarge);
        return 0;
    }
    noteLinesInserted(first, n);
    adjustErrorsForBlock(linesInserted, n);
    win->blockStart += shift;
    win->blockStop += shift;
    return n;
}

int deleteBlock()
{
    if (win->blockStart < 0 || win->blockStart >= win->file->lineCount)
        return 0;
    int stop = std::min(win->blockStop, win->file->lineCount - 1);
    int n = stop - win->blockStart + 1;
    noteLinesRemoved(win->blockStart, n);
    adjustErrorsForBlock(linesDeleted, n);
    for (int k = win->blockStart; k <= stop; k++)
        freeLineText(k);
    closeLines(win->blockStart, n);
    if (win->currentLine >= 0 && win->currentLine < maxLines)
        refreshCurrentLine();
    return n;
}

void moveBlock()
{
    win->blockDefined = 2;
    if (win->blockStart <= win->currentLine && win->currentLine < win->blockStop)
        return;
    int n = blockLength();
    // The build error list sees the move as a copy after the current line followed
    // by the removal of the block from wherever that copy left it.
    adjustErrorsForBlock(linesInserted, n);
    int shift = win->blockStart > win->currentLine ? n : 0;
    win->blockStart += shift;
    win->blockStop += shift;
    adjustErrorsForBlock(linesDeleted, n);
    win->blockStart -= shift;
    win->blockStop -= shift;

    if (win->blockStart > win->currentLine) {
        noteLinesRotated(win->currentLine + 1, win->blockStop - win->currentLine, win->blockStart - win->currentLine - 1);
        rotateLines(win->currentLine + 1, win->blockStart, win->blockStop + 1);
        win->blockStart = win->currentLine + 1;
    } else {
        noteLinesRotated(win->blockStart, win->currentLine + 1 - win->blockStart, n);
        rotateLines(win->blockStart, win->blockStop + 1, win->currentLine + 1);
        win->blockStart = win->currentLine + 1 - n;
    }
    win->blockStop = win->blockStart + n - 1;
    refreshCurrentLine();
}

void insertFile(const std::string &name)
{
    // A file of the editor's own (the paste file) comes back byte for byte, and only
    // when it is the one this run wrote; any other is decoded when the file being
    // edited is a UTF-8 file.
    bool ownFile = name == pasteFile.name;
    DecodeChoice decode = win->file->format.encoding == encodingUtf8 && !ownFile ? decodeUtf8 : keepBytes;
    int oldCount = win->file->lineCount;
    AppendResult appended = appendFile(name, decode, ownFile ? &pasteFile.written : nullptr);
    checkReadResult(appended.error, name, errFileNotFound);
    int added = appended.added;
    if (added > 0 && win->currentLine < oldCount - 1) {
        // The new lines were stored after the last line; as a block they move up to
        // follow the current line. The user's own marks then follow the inserted
        // lines as they would follow lines inserted one by one.
        int userDefined = win->blockDefined, userStart = win->blockStart, userStop = win->blockStop;
        win->blockStart = oldCount;
        win->blockStop = oldCount + added - 1;
        moveBlock();
        win->blockDefined = userDefined;
        win->blockStart = userStart > win->currentLine ? userStart + added : userStart;
        win->blockStop = userStop > win->currentLine ? userStop + added : userStop;
    }
    if (added >= 0)
        drawWindow(win->topLine, win->firstTextRow);
}

bool saveBlock(bool toPaste)
{
    if (win->blockDefined == 0) {
        showMessage(errBlockNotDefined);
        return false;
    }
    win->blockDefined = 2;
    if (win->blockStop < win->blockStart)
        win->blockStop = win->blockStart;
    return saveLines(win->blockStart, win->blockStop + 1, textOnly, toPaste ? savePasteFile : saveBlockPut);
}

void adjustBlockForLine(LineChange change)
{
    adjustErrorsForLine(change);
    if (win->blockDefined == 0)
        return;
    if (change == linesInserted) {
        if (win->currentLine < win->blockStart) {
            win->blockStart++;
            win->blockStop++;
        } else if (win->currentLine < win->blockStop) {
            win->blockStop++;
        }
        return;
    }
    if (win->currentLine < win->blockStart) {
        win->blockStart--;
        win->blockStop--;
    } else if (win->currentLine <= win->blockStop) {
        win->blockStop--;
        if (win->blockStop < win->blockStart) {
            clearBlock(*win);
            drawModeIndicators();
        }
    }
}

bool refuseInsideBlock(int messageNumber)
{
    if (win->blockDefined != 0 && win->blockStart <= win->currentLine && win->currentLine < win->blockStop) {
        showMessage(messageNumber);
        return true;
    }
    return false;
}

void redrawIfBlockVisible()
{
    if (win->topLine + win->windowRows < win->blockStart || win->topLine > win->blockStop)
        return;
    drawWindow(win->topLine, win->firstTextRow);
}
