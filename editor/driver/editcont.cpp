// editcont: editing sessions, file types and profiles.
#include "editor/driver/editcont.h"

#include <cstdio>
#include <vector>

#include "editor/builderr/blderrs.h"
#include "editor/driver/editor.h"
#include "editor/core/fileio.h"
#include "editor/core/filetype.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/recover.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/scrfunc.h"
#include "platform/diskfile.h"
#include "platform/files.h"

const char newFileName[] = "NewFile.Doc";

namespace {

// Says once, before editing starts, that lines of the file were broken at 255
// characters, so that a save never changes the file unnoticed.
void reportSplitLines()
{
    if (!longLinesSplit)
        return;
    setUpAndReport(-1);
    showFileError(fileLinesSplit);
}

// Says before editing starts where the text kept when an earlier run was ended
// (its recovery file) is, so that it is not overlooked and later overwritten.
void reportRecoveryFile()
{
    std::string path = existingRecoveryFile(win->file->fileName);
    if (path.empty())
        return;
    setUpAndReport(noMessage);
    showMessageText(recoveryNotice(path).c_str());
}

// True when the directory that would hold the named file exists.
bool directoryHoldingExists(const std::string &name)
{
    size_t slash = name.rfind('/');
    std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    return fileKindOf(directory) == fileKindDirectory;
}

// The settings of the text just read (consumed bytes of its file), shown at once
// when they come from a profile.
void takeSettings(long consumed)
{
    if (!loadProfileFor(consumed))
        return;
    drawRuler();
    drawModeIndicators();
    drawMarginField();
}

// A name that no file has yet: an empty text of that name, in a new file's format
// and with its type's profile, written at the first save.
bool startNewFile()
{
    win->file->lineCount = 0;
    tabsFound = false;
    reportRecoveryFile();
    takeSettings(0);
    closeEditFile();
    return true;
}

} // namespace

void setUpAndReport(int messageNumber)
{
    setUpPendingScreen();
    if (messageNumber != -1)
        showMessage(messageNumber);
}

void startSession()
{
    // Always emptied, so that the lines of a session abandoned for lack of memory
    // (no file in memory, yet lines in the table) are reclaimed as well.
    releaseAllLines();
    forgetOriginals();
    win->currentText = nullptr;
    win->file->format = TextFormat{}; // a new file: LF, no end mark, UTF-8
    win->file->readOnly = false;
    resetSettings();
    clearAlternateKeys();
    win->blockDefined = 0;
    win->blockStart = -1;
    win->blockStop = -1;
    win->file->modified = false;
    win->file->unnamed = false;
    editorExit = false;
    if (buildErrorMode) {
        win->bottomRow = 20;
        win->windowRows = 17;
        win->scrollBarRange = 15;
        BuildErrorsRead errors = readBuildErrors();
        if (errors.messages > 0) // the file to edit is the one of the first message
            win->file->fileName = errors.fileName;
    }
    // Not an else: reading the build errors ends the mode when there are none.
    if (!buildErrorMode) {
        win->bottomRow = 24;
        win->windowRows = 21;
        win->scrollBarRange = 19;
    }
}

bool openFile(MissingFile missing)
{
    startSession();
    if (win->file->fileName.empty()) { // build-error mode without a message, and no file named
        setUpAndReport(noMessage);
        return false;
    }
    if (namesProgram(win->file->fileName)) {
        setUpAndReport(errCannotEditProgram);
        return false;
    }
    // A file that can be read but not written opens for viewing: it is saved only
    // under another name.
    FileKind kind;
    if (!openTextFile(win->file->fileName, "rb", noMessage, kind)) {
        if (kind == fileKindMissing && missing == missingStartsNewFile && directoryHoldingExists(win->file->fileName))
            return startNewFile();
        if (kind != fileKindDirectory && kind != fileKindOther) // those were refused aloud
            setUpAndReport(errFileNotFound);
        return false;
    }
    win->file->readOnly = !fileWritable(win->file->fileName);
    int index = 0;
    long consumed = loadLines(index, win->file->format, decodeUtf8, readWindowFile);
    win->file->modified = false; // the table holds what the file holds
    bool read = consumed >= 0;
    if (read) {
        win->file->lineCount = index;
        reportSplitLines();
        reportRecoveryFile();
        takeSettings(consumed);
    } else {
        win->file->lineCount = index;
        releaseAllLines();
        setUpAndReport(noMessage);
    }
    closeEditFile();
    return read;
}

bool editSession(int kind)
{
    sessionDirectory = dirCurrent();
    bool resuming = false;
    switch (kind) {
    case sessionNamedFile:
        // A name typed on the command line may be a new file; one that only the
        // build error file gives (no name typed) must be there.
        fileInMemory = openFile(win->file->fileName.empty() ? missingNotFound : missingStartsNewFile);
        if (fileInMemory)
            setUpAndReport(noMessage);
        break;
    case sessionEdit:
        buildErrorMode = false;
        hidePointer();
        if (directoryList.listCount > 0)
            win->file->fileName = entryName(directoryList.listSelection);
        fileInMemory = openFile();
        break;
    case sessionReEdit:
        editorExit = false;
        resuming = true;
        break;
    default: // sessionNewFile
        buildErrorMode = false;
        startSession();
        win->file->fileName = newFileName;
        win->file->unnamed = true;
        fileInMemory = true;
        break;
    }
    if (fileInMemory) {
        fileInMemory = runEditor(resuming);
        return true;
    }
    if (kind == sessionReEdit)
        showMessage(errNoFileInMemory);
    return false;
}
