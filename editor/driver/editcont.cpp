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
#include "editor/ui/reports.h"
#include "editor/ui/window.h"
#include "platform/diskfile.h"
#include "platform/files.h"

const char newFileName[] = "NewFile.Doc";

namespace {

// Says once, before editing starts, that lines of the file were broken at 255
// characters, so that a save never changes the file unnoticed.
void reportSplitLines(const LoadResult &loaded)
{
    if (!loaded.longLinesSplit)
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

// The settings of the text just read from text (null for a new file), shown at
// once when they come from a profile.
void takeSettings(FILE *text, const LoadResult &loaded)
{
    ProfileChoice choice = loadProfileFor(win->file->fileName, text, loaded, win->settings);
    checkReadResult(choice.error, choice.path, errCannotResetProfile);
    if (choice.source != profileLoaded)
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
    reportRecoveryFile();
    takeSettings(nullptr, LoadResult{});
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
    clearBlock(*win);
    win->file->modified = false;
    win->file->unnamed = false;
    editorExit = false;
    if (buildErrorMode) {
        layOutFullWindow();
        BuildErrorsRead errors = readBuildErrors();
        if (errors.messages > 0) // the file to edit is the one of the first message
            win->file->fileName = errors.fileName;
    }
    // Not an else: reading the build errors ends the mode when there are none.
    if (!buildErrorMode)
        layOutFullWindow();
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
    OpenedFile opened = openTextFile(win->file->fileName, "rb");
    if (opened.stream == nullptr) {
        if (opened.kind == fileKindMissing && missing == missingStartsNewFile &&
            directoryHoldingExists(win->file->fileName))
            return startNewFile();
        if (opened.error == readMissing)
            setUpAndReport(errFileNotFound);
        else // a directory or another kind of file, refused at once
            checkReadResult(opened.error, win->file->fileName, noMessage);
        return false;
    }
    win->file->readOnly = !fileWritable(win->file->fileName);
    LoadResult loaded = loadLines(opened.stream, 0, decodeUtf8, readWindowFile);
    win->file->format = loaded.format;
    win->file->lineCount = loaded.end;
    win->file->modified = false; // the table holds what the file holds
    bool read = checkReadResult(loaded.error, win->file->fileName, noMessage);
    if (read) {
        reportSplitLines(loaded);
        reportRecoveryFile();
        takeSettings(opened.stream, loaded);
    } else {
        releaseAllLines();
        setUpAndReport(noMessage);
    }
    fclose(opened.stream);
    return read;
}

bool editSession(int kind, bool startLineGiven)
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
        fileInMemory = runEditor(resuming, startLineGiven);
        return true;
    }
    if (kind == sessionReEdit)
        showMessage(errNoFileInMemory);
    return false;
}
