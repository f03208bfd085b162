// recover: the text kept when the editor is told to end or its terminal goes away.
#include "editor/core/recover.h"

#include "editor/core/fileio.h"
#include "platform/console.h"
#include "platform/files.h"

const char recoverySuffix[] = ".SAV";
const WindowState *hiddenWindow = nullptr;

namespace {

const char noticeText[] = "Recovery File Exists: ";
const size_t noticeWidth = 54; // the widest text the error box shows

// The file's whole path with each "/" as "%" (as vim names its swap files in a
// directory of their own), so that files of one name in two directories keep apart.
std::string flattenedPath(const std::string &fileName)
{
    std::string path = fileName;
    if (path.empty() || path[0] != '/')
        path = fileJoinPath(dirCurrent(), path);
    for (char &c : path)
        if (c == '/')
            c = '%';
    return path;
}

// Writes win's whole text as its save would, without a backup.
bool writeWholeText(const std::string &name)
{
    SettingsBlockChoice attach = win.settings.attachSettings != 0 ? withSettingsBlock : textOnly;
    return writeLines(name, 0, win.lineCount, attach, replaceSafely, win.format) == saveWritten;
}

void recoverWindow(const WindowState &state)
{
    if (state.modified && state.lineTable != nullptr && !state.fileName.empty())
        writeRecoveryFile(state);
}

} // namespace

std::string recoveryName(const std::string &fileName)
{
    return fileName + recoverySuffix;
}

std::string recoveryNameInTemp(const std::string &fileName)
{
    return fileTempDirectory() + flattenedPath(fileName) + recoverySuffix;
}

std::string writeRecoveryFile(const WindowState &state)
{
    WindowState kept = win;
    win = state; // writeLines writes the active window's table in its settings
    std::string path = recoveryName(state.fileName);
    if (!writeWholeText(path)) {
        path = recoveryNameInTemp(state.fileName);
        if (!writeWholeText(path))
            path.clear();
    }
    win = kept;
    return path;
}

std::string existingRecoveryFile(const std::string &fileName)
{
    for (const std::string &path : {recoveryName(fileName), recoveryNameInTemp(fileName)})
        if (fileExists(path))
            return path;
    return "";
}

std::string recoveryNotice(const std::string &path)
{
    std::string text = noticeText + path;
    if (text.size() <= noticeWidth)
        return text;
    size_t room = noticeWidth - sizeof noticeText + 1 - 3;
    return noticeText + ("..." + path.substr(path.size() - room));
}

void endIfRequested()
{
    if (!conEndRequested())
        return;
    recoverWindow(win);
    if (hiddenWindow != nullptr && hiddenWindow->lineTable != win.lineTable)
        recoverWindow(*hiddenWindow);
    conEndOnRequest();
}
