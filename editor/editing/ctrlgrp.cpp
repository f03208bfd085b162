// ctrlgrp: the commands on the Ctrl+F1 to Ctrl+F10 keys: the file commands, span
// copy, Join, and the commands on the marked block; and the save with its name
// prompt and "Saving the file" box that every command writing a file shares.
#include "editor/editing/ctrlgrp.h"

#include <cstring>

#include "editor/core/runstate.h"
#include "editor/core/fileio.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/cursor.h"
#include "editor/editing/disped.h"
#include "editor/ui/window.h"
#include "editor/ui/reports.h"
#include "platform/diskfile.h"
#include "platform/files.h"

static std::string saveName; // the name last used to put a block

const std::string &lastPutName() { return saveName; }

void setLastPutName(const std::string &name) { saveName = name; }

namespace {

const char pasteSuffix[] = ".Bfr"; // the paste file's ending, after its stem "CPnnnnnn"

// The answer to the save prompt with the proposal offered. False when cancelled. A
// proposal longer than the field is used whole when it comes back unchanged, so
// that a long path is never saved under a cut-off name.
bool askSaveName(const std::string &proposed, std::string &name)
{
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

// An existing file that the user may not write.
bool isReadOnlyFile(const std::string &name)
{
    std::string path = fileSystemName(name);
    return fileExists(path) && !fileWritable(path);
}

// The name to save under: the paste file, or the answer to the prompt, asked again
// after a file that may not be written. False when cancelled.
bool chooseSaveName(SaveKind kind, std::string &name)
{
    if (kind == savePasteFile) {
        name = pasteFile.name;
        return true;
    }
    std::string proposed = kind == saveUnderFileName ? win->file->fileName : saveName;
    for (;;) {
        if (!askSaveName(proposed, name))
            return false;
        if (!isReadOnlyFile(name))
            return true;
        showMessage(errFileIsReadOnly);
        proposed = name;
    }
}

// The file the name gives is the window's own: its name, or the file it read or
// last wrote under another name for it.
bool isWindowFile(const std::string &name)
{
    FileIdentity onDisk;
    return name == win->file->fileName ||
           (fileIdentify(fileSystemName(name), onDisk) && fileSameFile(onDisk, win->file->original.file));
}

// Whether the save may replace what the name holds. A file is replaced without a
// question only when it is the window's own file, written as a whole, and still as
// the window last read or wrote it; a device is written as it is.
bool mayReplace(const std::string &name, bool ownFile)
{
    std::string path = fileSystemName(name);
    FileIdentity onDisk;
    if (!fileExists(path) || !fileIdentify(path, onDisk))
        return true;
    const FileIdentity &known = win->file->original.file;
    if (ownFile && fileUnchanged(known, onDisk))
        return true;
    return askYesNo(ownFile && known.known ? promptFileChanged : promptFileExists);
}

// The paste file is made new every time: this run's previous one goes first, and
// when something else holds its name, the next free name of its series is taken.
SaveResult writePasteFile(int first, int end)
{
    removeOwnPasteFile();
    SaveResult result = writeLines(pasteFile.name, first, end, textOnly, createPrivate, pasteFileFormat,
                                   &pasteFile.written);
    if (result == saveNameTaken) {
        std::string stem = pasteFile.name;
        size_t suffix = strlen(pasteSuffix);
        if (stem.size() > suffix && stem.compare(stem.size() - suffix, suffix, pasteSuffix) == 0)
            stem.resize(stem.size() - suffix);
        std::string name;
        result = writeToFreeName(stem, pasteSuffix, first, end, textOnly, pasteFileFormat, name, &pasteFile.written);
        if (result == saveWritten)
            pasteFile.name = name;
    }
    return result;
}

// The "Saving the file" box over rows 10 to 14, columns 30 to 50 at 25 x 80, moved with
// the centre on other sizes.
const int savingTop = 10, savingLeft = 30, savingBottom = 14, savingRight = 50;
SavedArea savingCells;

void openSavingBox()
{
    int top = centredRow(savingTop), left = centredColumn(savingLeft);
    int bottom = centredRow(savingBottom), right = centredColumn(savingRight);
    saveArea(savingCells, top, left, bottom, right);
    drawBox(top, left, bottom, right, boxSingle, colours.highlightColour, colours.savingColour);
    writeText("Saving the file", colours.savingColour, centredRow(12), centredColumn(33));
    showScreenNow();
}

void closeSavingBox()
{
    restoreArea(savingCells);
}

} // namespace

// Ctrl+F7: copies of the block's lines after the cursor's line.
void blockCopy()
{
    if (win->blockDefined == 0) {
        alarm();
        return;
    }
    if (refuseInsideBlock(errCopyBlockOnSelf))
        return;
    win->blockDefined = 2;
    int oldCount = win->file->lineCount;
    extendFileToCursor();
    int copied = copyBlock();
    if (copied == 0)
        win->file->lineCount = oldCount; // a refused copy leaves the file as it was
    win->file->lineCount += copied;
    drawWindow(win->topLine, win->firstTextRow);
}

// Ctrl+F8: the block is unmarked.
void blockClear()
{
    if (win->blockDefined == 0)
        return;
    win->blockDefined = 0;
    redrawIfBlockVisible();
    clearBlock(*win);
    drawModeIndicators();
}

// Ctrl+F9: the block's lines move after the cursor's line and stay marked there.
void blockMove()
{
    if (win->blockDefined == 0) {
        alarm();
        return;
    }
    if (refuseInsideBlock(errMoveBlockOnSelf))
        return;
    win->blockDefined = 2;
    extendFileToCursor();
    moveBlock();
    redrawIfBlockVisible();
}

// Ctrl+F10: the block's lines are removed, without a question.
void blockDelete()
{
    if (win->blockDefined == 0) {
        alarm();
        return;
    }
    win->file->lineCount -= deleteBlock();
    if (win->blockStart < win->topLine && win->topLine <= win->blockStop)
        win->topLine = win->blockStart;
    clearBlock(*win);
    drawModeIndicators();
    drawWindow(win->topLine, win->firstTextRow);
}

// Ctrl+F1: the whole file, with the settings block when they are attached. With
// two windows shown, the window whose file was written closes. A new file takes
// the name it was first saved under, so "Current File:" and Re-Edit name it.
bool saveFile()
{
    std::string name;
    bool written = saveLinesAs(0, win->file->lineCount, fileSettingsChoice(), saveUnderFileName, name);
    if (written)
        win->file->modified = false;
    if (written && win->file->unnamed) {
        win->file->fileName = name;
        win->file->unnamed = false;
        drawTitleFrame(win->firstTextRow - 1);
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

// Ctrl+F3: with two windows shown the active one closes (as Window > Close does);
// otherwise the session ends without saving and without a question: the text stays
// in memory for Re-Edit.
void exitWithoutSaving()
{
    if (windowsOpen)
        closeWindowCommand();
    else
        editorExit = true;
}

// Ctrl+F4: a file holding only the settings block; a written one ends the session,
// unless two windows are shown, whose files are still being edited.
void profileSave()
{
    editorExit = saveLines(noLines, 0, withSettingsBlock, saveUnderPutName) && !windowsOpen;
}

// Ctrl+F6: the next line's text replaces everything from the cursor on.
void joinLines()
{
    deleteLine(joinNextLine);
}

void saveCommand()
{
    saveFile();
}

SettingsBlockChoice fileSettingsChoice()
{
    return win->settings.attachSettings != 0 ? withSettingsBlock : textOnly;
}

bool saveLines(int first, int end, SettingsBlockChoice attach, SaveKind kind)
{
    std::string name;
    return saveLinesAs(first, end, attach, kind, name);
}

bool saveLinesAs(int first, int end, SettingsBlockChoice attach, SaveKind kind, std::string &name)
{
    bool paste = kind == savePasteFile;
    if (!chooseSaveName(kind, name))
        return false;
    hideCursor();
    if (win->settings.soundMode != 0 && !paste)
        beep();
    if (name.empty()) {
        showMessage(errIllegalFilename);
        return false;
    }
    if (kind == saveBlockPut)
        saveName = name;
    if (isDirectoryName(name)) {
        showMessage(errIllegalFilename);
        return false;
    }
    // A new file's first save gives it its file, under whatever name.
    bool wholeFile = (kind == saveUnderFileName || kind == saveUnderPutName) && first == 0 &&
                     end == win->file->lineCount;
    bool ownFile = wholeFile && (win->file->unnamed || isWindowFile(name));
    if (!paste && !mayReplace(name, ownFile))
        return false;
    if (!paste)
        openSavingBox();
    SaveResult result = paste     ? writePasteFile(first, end)
                        : ownFile ? saveWindowFile(name, attach)
                                  : writeLines(name, first, end, attach, keepBackup, win->file->format, nullptr);
    if (result == saveNotCreated)
        showMessage(errIllegalFilename);
    if (!paste)
        closeSavingBox();
    if (result == saveWriteFailed)
        showFileError(fileWriteFailed);
    if (result != saveWritten)
        return false;
    if (win->settings.soundMode != 0)
        beep();
    return true;
}

void removeOwnPasteFile()
{
    FileIdentity onDisk;
    if (fileIdentifyOwnFile(pasteFile.name, onDisk) && fileUnchanged(pasteFile.written, onDisk))
        fileDelete(pasteFile.name);
    pasteFile.written = FileIdentity{};
}

bool saveChangesFirst()
{
    // Text typed back as it was, or changed and changed back, loses nothing.
    if (!win->file->modified || !textDiffersFromFile())
        return true;
    for (;;) {
        char answer[3] = "";
        if (!askTextAbout(promptSaveChanges, win->file->fileName, answer, 2))
            return false;
        if (answer[0] == 'y' || answer[0] == 'Y')
            return saveFile();
        if (answer[0] == 'n' || answer[0] == 'N')
            return true;
        // Any other answer asks again: only y or n decides what becomes of the text.
    }
}
