// recover: the text kept when the editor is told to end or its terminal goes away.
#include "editor/core/recover.h"

#include "editor/core/fileio.h"
#include "platform/console.h"
#include "platform/diskfile.h"
#include "platform/files.h"

const char recoverySuffix[] = ".SAV";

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

// Writes win's whole text, as its save would, to a new file of the series of stem.
bool writeWholeText(const std::string &stem, std::string &path)
{
    SettingsBlockChoice attach = win->settings.attachSettings != 0 ? withSettingsBlock : textOnly;
    return writeToFreeName(stem, recoverySuffix, 0, win->file->lineCount, attach, win->file->format, path,
                           nullptr) == saveWritten;
}

// A window's text is kept when it was changed and is not what its file holds: a
// window still reading its file (a hang-up while "File too Long" shows) has none.
void recoverWindow(WindowState &state)
{
    const TextTable &text = *state.file;
    if (!text.modified || text.lineTable == nullptr || text.fileName.empty())
        return;
    WindowState *kept = win;
    win = &state;
    bool differs = textDiffersFromFile();
    win = kept;
    if (differs)
        writeRecoveryFile(state);
}

} // namespace

std::string recoveryStemInTemp(const std::string &fileName)
{
    return fileTempDirectory() + flattenedPath(fileName);
}

std::string writeRecoveryFile(WindowState &state)
{
    WindowState *kept = win;
    win = &state; // the lines are written from the active window's table in its settings
    std::string path;
    const std::string &name = state.file->fileName;
    if (!writeWholeText(name, path))
        writeWholeText(recoveryStemInTemp(name), path);
    win = kept;
    return path;
}

std::string existingRecoveryFile(const std::string &fileName)
{
    std::string newest;
    int64_t newestTime = 0;
    for (const std::string &stem : {fileName, recoveryStemInTemp(fileName)})
        for (int n = 1; n <= numberedNameCount; n++) {
            std::string path = numberedName(stem, recoverySuffix, n);
            // A link at the name is no recovery file of the editor's.
            FileIdentity found;
            if (!fileIdentifyOwnFile(path, found))
                continue;
            if (newest.empty() || found.modifiedNs > newestTime) {
                newest = path;
                newestTime = found.modifiedNs;
            }
        }
    return newest;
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
    // The active window, window 1 (also while a second file is being read for
    // window 2), and window 2 while it is shown; a text two windows show, once.
    recoverWindow(*win);
    for (WindowState &other : windows) {
        bool inUse = &other == &windows[0] || windowsOpen;
        if (&other != win && inUse && other.file != win->file)
            recoverWindow(other);
    }
    conEndOnRequest();
}
