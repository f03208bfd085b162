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

namespace {

void clearBlockMarks()
{
    win.blockDefined = 0;
    win.blockStart = -1;
    win.blockStop = -1;
}

// Ctrl+F7: copies of the block's lines after the cursor's line.
void blockCopy()
{
    if (win.blockDefined == 0) {
        alarm();
        return;
    }
    if (refuseInsideBlock(11)) // "Can't Copy Block on Self"
        return;
    win.blockDefined = 2;
    int oldCount = win.lineCount;
    extendFileToCursor();
    int copied = copyBlock();
    if (copied == 0)
        win.lineCount = oldCount; // a refused copy leaves the file as it was
    win.lineCount += copied;
    drawWindow(win.topLine, win.firstTextRow);
}

// Ctrl+F8: the block is unmarked.
void blockClear()
{
    if (win.blockDefined == 0)
        return;
    win.blockDefined = 0;
    redrawIfBlockVisible();
    clearBlockMarks();
    drawModeIndicators();
}

// Ctrl+F9: the block's lines move after the cursor's line and stay marked there.
void blockMove()
{
    if (win.blockDefined == 0) {
        alarm();
        return;
    }
    if (refuseInsideBlock(18)) // "Can't Move Block on Self"
        return;
    win.blockDefined = 2;
    extendFileToCursor();
    moveBlock();
    redrawIfBlockVisible();
}

// Ctrl+F10: the block's lines are removed, without a question.
void blockDelete()
{
    if (win.blockDefined == 0) {
        alarm();
        return;
    }
    win.lineCount -= deleteBlock();
    if (win.blockStart < win.topLine && win.topLine <= win.blockStop)
        win.topLine = win.blockStart;
    clearBlockMarks();
    drawModeIndicators();
    drawWindow(win.topLine, win.firstTextRow);
}

} // namespace

void handleCtrlFunctionKey(int scanCode)
{
    switch (scanCode) {
    case 94: // Ctrl+F1 Save
        saveLines(0, win.lineCount, win.settings.attachSettings != 0, true);
        break;
    case 95: // Ctrl+F2 Save & Exit: the session ends only when the file was written
        editorExit = saveLines(0, win.lineCount, win.settings.attachSettings != 0, true);
        break;
    case 96: // Ctrl+F3 Exit, without saving and without a question
        editorExit = true;
        break;
    case 97: // Ctrl+F4 Profile Save: a file holding only the settings block
        editorExit = saveLines(-1, 0, true, false);
        break;
    case 98: // Ctrl+F5 span copy
        copySpan();
        break;
    case 99: // Ctrl+F6 Join
        deleteLine(false);
        break;
    case 100:
        blockCopy();
        break;
    case 101:
        blockClear();
        break;
    case 102:
        blockMove();
        break;
    case 103:
        blockDelete();
        break;
    default:
        break;
    }
}
