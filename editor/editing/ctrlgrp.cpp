// ctrlgrp: the commands on the Ctrl+F1 to Ctrl+F10 keys: the file commands, span
// copy, Join, and the commands on the marked block; and the save with its name
// prompt and "Saving the file" box that every command writing a file shares.
#include "editor/editing/ctrlgrp.h"

#include <cstring>
#include <iterator>

#include "editor/core/editor.h"
#include "editor/core/fileio.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/velmar.h"
#include "editor/core/video.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "editor/ui/window.h"
#include "platform/keycodes.h"

bool pasteMode = false;
bool blockPutMode = false;
std::string saveName;

namespace {

// The name to save under: the paste file, or the answer to the prompt. False when
// cancelled. A proposal longer than the field is used whole when it comes back
// unchanged, so that a long path is never saved under a cut-off name.
bool chooseSaveName(SaveNameProposal proposal, std::string &name)
{
    if (pasteMode) {
        name = pasteFileName;
        return true;
    }
    const std::string &proposed = proposal == proposeFileName ? win.fileName : saveName;
    char answer[saveNameLength + 1];
    strncpy(answer, proposed.c_str(), saveNameLength);
    answer[saveNameLength] = '\0';
    if (!askText(promptSaveName, answer, saveNameLength))
        return false;
    name = answer;
    if (proposed.size() > saveNameLength && name == proposed.substr(0, saveNameLength))
        name = proposed;
    return true;
}

// The "Saving the file" box over rows 10 to 14, columns 30 to 50.
const int savingTop = 10, savingLeft = 30, savingBottom = 14, savingRight = 50;
SavedArea savingCells;

void openSavingBox()
{
    saveArea(savingCells, savingTop, savingLeft, savingBottom, savingRight);
    drawBox(savingTop, savingLeft, savingBottom, savingRight, 3, colours.highlightColour, colours.savingColour);
    writeText("Saving the file", colours.savingColour, 12, 33);
    showScreenNow();
}

void closeSavingBox()
{
    restoreArea(savingCells);
}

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
    if (refuseInsideBlock(errCopyBlockOnSelf))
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
    if (refuseInsideBlock(errMoveBlockOnSelf))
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

// Ctrl+F1: the whole file, with the settings block when they are attached. With
// two windows shown, the window whose file was written closes. A new file takes
// the name it was first saved under, so "Current File:" and Re-Edit name it.
bool saveFile()
{
    std::string name;
    bool written = saveLinesAs(0, win.lineCount, fileSettingsChoice(), proposeFileName, name);
    if (written)
        win.modified = false;
    if (written && win.unnamed) {
        win.fileName = name;
        win.unnamed = false;
        drawTitleFrame(win.firstTextRow - 1);
    }
    if (written && windowsOpen)
        closeWindow();
    return written;
}

// Ctrl+F2: the same save; the session ends only when the file was written. With two
// windows shown it is Ctrl+F1: the other window's file is still being edited.
void saveAndExit()
{
    bool two = windowsOpen;
    bool written = saveFile();
    editorExit = written && !two;
}

// Ctrl+F3: with two windows shown the active one closes; otherwise the session ends
// without saving and without a question.
void exitWithoutSaving()
{
    if (windowsOpen)
        closeWindow();
    else
        editorExit = true;
}

// Ctrl+F4: a file holding only the settings block; a written one ends the session,
// unless two windows are shown, whose files are still being edited.
void profileSave()
{
    editorExit = saveLines(noLines, 0, withSettingsBlock, proposeSaveName) && !windowsOpen;
}

// Ctrl+F6: the next line's text replaces everything from the cursor on.
void joinLines()
{
    deleteLine(joinNextLine);
}

void saveFileKey()
{
    saveFile();
}

} // namespace

// The keys of the group with their commands, as handleCtrlFunctionKey dispatches them.
const KeyCommand ctrlFunctionKeys[] = {
    {scanCtrlF1, "Save", saveFileKey},
    {scanCtrlF2, "Save & Exit", saveAndExit},
    {scanCtrlF3, "Exit", exitWithoutSaving},
    {scanCtrlF4, "Profile Save", profileSave},
    {scanCtrlF5, "Span Copy", copySpan},
    {scanCtrlF6, "Join", joinLines},
    {scanCtrlF7, "Block Copy", blockCopy},
    {scanCtrlF8, "Block Clear", blockClear},
    {scanCtrlF9, "Block Move", blockMove},
    {scanCtrlF10, "Block Delete", blockDelete},
};
const size_t ctrlFunctionKeyCount = std::size(ctrlFunctionKeys);

SettingsBlockChoice fileSettingsChoice()
{
    return win.settings.attachSettings != 0 ? withSettingsBlock : textOnly;
}

bool saveLines(int first, int end, SettingsBlockChoice attach, SaveNameProposal proposal)
{
    std::string name;
    return saveLinesAs(first, end, attach, proposal, name);
}

bool saveLinesAs(int first, int end, SettingsBlockChoice attach, SaveNameProposal proposal, std::string &name)
{
    if (!chooseSaveName(proposal, name))
        return false;
    hideCursor();
    if (win.settings.soundMode != 0 && !pasteMode)
        beep();
    if (name.empty()) {
        showMessage(errIllegalFilename);
        return false;
    }
    if (blockPutMode && proposal == proposeSaveName)
        saveName = name;
    if (isDirectoryName(name)) {
        showMessage(errIllegalFilename);
        return false;
    }
    if (!pasteMode)
        openSavingBox();
    SaveResult result = pasteMode ? writeLines(name, first, end, attach, replaceSafely, pasteFileFormat)
                                  : writeLines(name, first, end, attach, keepBackup, win.format);
    if (result == saveNotCreated)
        showMessage(errIllegalFilename);
    if (!pasteMode)
        closeSavingBox();
    if (result == saveWriteFailed)
        showFileError(fileWriteFailed);
    if (result != saveWritten)
        return false;
    if (win.settings.soundMode != 0)
        beep();
    return true;
}

void handleCtrlFunctionKey(int scanCode)
{
    const KeyCommand *key = findKeyCommand(ctrlFunctionKeys, ctrlFunctionKeyCount, scanCode);
    if (key != nullptr)
        key->run();
}
