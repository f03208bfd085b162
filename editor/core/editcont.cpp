// editcont: editing sessions, file types and profiles.
#include "editor/core/editcont.h"

#include <cstdio>

#include "editor/builderr/blderrs.h"
#include "editor/core/editor.h"
#include "editor/core/fileio.h"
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
#include "platform/files.h"

const char newFileName[] = "NewFile.Doc";
bool fileInMemory = false;

namespace {

// Searched in this order anywhere in the upper-cased name (a path included).
const FileType fileTypes[] = {
    {".ASM", "Masm.Ini"}, {".INC", "Masm.Ini"}, {".SRC", "Masm.Ini"},
    {".C", "C.Ini"},      {".H", "C.Ini"},
    {".PAS", "Pas.Ini"},  {".INT", "Pas.Ini"},
    {".MAK", "Make.Ini"},
    {".BAS", "Bas.Ini"},
    {".FOR", "For.Ini"},
};

bool nameContains(const std::string &name, const char *text)
{
    return fileUpperName(name).find(text) != std::string::npos;
}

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
    std::string path = existingRecoveryFile(win.fileName);
    if (path.empty())
        return;
    setUpAndReport(noMessage);
    showMessageText(recoveryNotice(path).c_str());
}

void closeEditFile()
{
    if (editFile != nullptr)
        fclose(editFile);
    editFile = nullptr;
}

} // namespace

const char *profileFor(const std::string &name)
{
    std::string upper = fileUpperName(name);
    for (const FileType &type : fileTypes)
        if (upper.find(type.text) != std::string::npos)
            return type.profile;
    return nullptr;
}

bool findFile(const std::string &name, std::string &path)
{
    for (const std::string &directory : fileSearchDirectories()) {
        path = fileJoinPath(directory, name);
        if (fileExists(path))
            return true;
    }
    path.clear();
    return false;
}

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
    win.currentText = nullptr;
    win.format = TextFormat{}; // a new file: LF, no end mark, UTF-8
    resetSettings();
    clearAlternateKeys();
    win.blockDefined = 0;
    win.blockStart = -1;
    win.blockStop = -1;
    win.modified = false;
    win.unnamed = false;
    editorExit = false;
    if (buildErrorMode) {
        win.bottomRow = 20;
        win.windowRows = 17;
        win.scrollBarRange = 15;
        readBuildErrors();
    }
    // Not an else: reading the build errors ends the mode when there are none.
    if (!buildErrorMode) {
        win.bottomRow = 24;
        win.windowRows = 21;
        win.scrollBarRange = 19;
    }
}

bool loadProfileFor(long consumed)
{
    const char *profile = profileFor(win.fileName);
    if (profile == nullptr) {
        readSettingsBlock(consumed - 1);
        return false;
    }
    closeEditFile();
    std::string path;
    if (!findFile(profile, path))
        return false; // not reported: the defaults stay
    editFile = fopen(path.c_str(), "r+b");
    if (editFile == nullptr) {
        setUpAndReport(errCannotResetProfile);
        return false;
    }
    readSettingsBlock(0);
    return true;
}

bool openFile()
{
    startSession();
    if (win.fileName.empty()) { // build-error mode without a message, and no file named
        setUpAndReport(noMessage);
        return false;
    }
    if (nameContains(win.fileName, ".EXE") || nameContains(win.fileName, ".COM")) {
        setUpAndReport(errCannotEditProgram);
        return false;
    }
    editFile = fopen(win.fileName.c_str(), "r+b");
    if (editFile == nullptr) {
        setUpAndReport(errFileNotFound);
        return false;
    }
    int index = 0;
    long consumed = loadLines(index, win.format, decodeUtf8);
    win.modified = false; // the table holds what the file holds
    bool read = consumed >= 0;
    if (read) {
        win.lineCount = index;
        reportSplitLines();
        reportRecoveryFile();
        if (loadProfileFor(consumed)) {
            drawRuler();
            drawModeIndicators();
            drawMarginField();
        }
    } else {
        win.lineCount = index;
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
        fileInMemory = openFile();
        if (fileInMemory)
            setUpAndReport(noMessage);
        break;
    case sessionEdit:
        buildErrorMode = false;
        hidePointer();
        if (directoryList.listCount > 0)
            win.fileName = entryName(directoryList.listSelection);
        fileInMemory = openFile();
        break;
    case sessionReEdit:
        editorExit = false;
        resuming = true;
        break;
    default: // sessionNewFile
        buildErrorMode = false;
        startSession();
        win.fileName = newFileName;
        win.unnamed = true;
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
