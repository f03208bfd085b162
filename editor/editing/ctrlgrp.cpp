// ctrlgrp: the commands on the Ctrl+F1 to Ctrl+F10 keys: the file commands, span
// copy, Join, and the commands on the marked block.
#include "editor/editing/ctrlgrp.h"

#include "editor/core/editor.h"
#include "editor/core/fileio.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "platform/keycodes.h"

namespace {

void clearBlockMarks()
{
    blockDefined = 0;
    blockStart = -1;
    blockStop = -1;
}

// Ctrl+F7: copies of the block's lines after the cursor's line.
void blockCopy()
{
    if (blockDefined == 0) {
        alarm();
        return;
    }
    if (refuseInsideBlock(errCopyBlockOnSelf))
        return;
    blockDefined = 2;
    int oldCount = lineCount;
    extendFileToCursor();
    int copied = copyBlock();
    if (copied == 0)
        lineCount = oldCount; // a refused copy leaves the file as it was
    lineCount += copied;
    drawWindow(topLine, firstTextRow);
}

// Ctrl+F8: the block is unmarked.
void blockClear()
{
    if (blockDefined == 0)
        return;
    blockDefined = 0;
    redrawIfBlockVisible();
    clearBlockMarks();
    drawModeIndicators();
}

// Ctrl+F9: the block's lines move after the cursor's line and stay marked there.
void blockMove()
{
    if (blockDefined == 0) {
        alarm();
        return;
    }
    if (refuseInsideBlock(errMoveBlockOnSelf))
        return;
    blockDefined = 2;
    extendFileToCursor();
    moveBlock();
    redrawIfBlockVisible();
}

// Ctrl+F10: the block's lines are removed, without a question.
void blockDelete()
{
    if (blockDefined == 0) {
        alarm();
        return;
    }
    lineCount -= deleteBlock();
    if (blockStart < topLine && topLine <= blockStop)
        topLine = blockStart;
    clearBlockMarks();
    drawModeIndicators();
    drawWindow(topLine, firstTextRow);
}

} // namespace

void handleCtrlFunctionKey(int scanCode)
{
    switch (scanCode) {
    case scanCtrlF1: // Save
        saveLines(0, lineCount, editorSettings.attachSettings != 0, true);
        break;
    case scanCtrlF2: // Save & Exit: the session ends only when the file was written
        editorExit = saveLines(0, lineCount, editorSettings.attachSettings != 0, true);
        break;
    case scanCtrlF3: // Exit, without saving and without a question
        editorExit = true;
        break;
    case scanCtrlF4: // Profile Save: a file holding only the settings block
        editorExit = saveLines(-1, 0, true, false);
        break;
    case scanCtrlF5: // span copy
        copySpan();
        break;
    case scanCtrlF6: // Join
        deleteLine(false);
        break;
    case scanCtrlF7:
        blockCopy();
        break;
    case scanCtrlF8:
        blockClear();
        break;
    case scanCtrlF9:
        blockMove();
        break;
    case scanCtrlF10:
        blockDelete();
        break;
    default:
        break;
    }
}
