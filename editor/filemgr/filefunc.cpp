// filefunc: the File and Erase commands of the file manager. Every name typed for a
// file operation reaches the system as one name, whatever it holds; only the target
// of Copy and Move and the text of XCopy are the user's own command text.
#include "editor/filemgr/filefunc.h"

#include <cstring>
#include <string>

#include "editor/core/fileio.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/runstate.h"
#include "editor/core/video.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/runprog.h"
#include "editor/filemgr/scrfunc.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

static char releaseDate[11] = ""; // the release date Cut Time offers (today's until changed)
static char releaseTime[9] = "01:00:00"; // the release time Cut Time offers ("01:00:00" at start)

namespace {

// Width of the prompt fields for names: the old 12 characters are too few for this
// system's names, so they get the panel's long field.
const int nameFieldWidth = 76;
const int pathFieldWidth = 66;

// Asks a prompt with an empty field; false when left unconfirmed or empty.
bool askTarget(int prompt, char *buffer)
{
    buffer[0] = '\0';
    return askText(prompt, buffer, pathFieldWidth) && buffer[0] != '\0';
}

// The value of the first `length` characters of text, as convertNumber reads it.
int valueOf(const char *text, size_t length)
{
    return convertNumber(std::string(text, strnlen(text, length)).c_str());
}

bool isLeapYear(int year)
{
    return year % 4 == 0;
}

int monthLength(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Writes a label and its value in the statistics rows.
void writeField(const char *label, const std::string &value, int row, int labelColumn, int valueColumn)
{
    writeText(label, colours.menuFrameColour, row, labelColumn);
    writeText(value.c_str(), colours.titleColour, row, valueColumn);
}

// "Wed Jun 30 1993 21:49:08": weekday, month and day, the year, the time.
std::string modifiedText(int64_t seconds)
{
    std::string text = fileTimeText(seconds);
    return text.substr(0, 10) + " " + text.substr(20, 4) + " " + text.substr(11, 8);
}

// The copy of Copy and Move: the selected name quoted for the shell, the target as
// typed. The command processor's exit status; a failed copy's message is seen.
int copySelected(const std::string &name, const char *target)
{
    std::string command = "cp -- " + procQuoteForShell(name) + " " + target + " >/dev/null";
    return runCommandShowingFailure(command.c_str());
}

// The File and Erase commands act on the selected file: while directories are
// listed they only say so.
bool fileListShown()
{
    if (!directoryList.directoryMode)
        return true;
    showMessage(errFileListNotSelected);
    return false;
}

// The list of files read again after an Erase command, from where it stood.
void readFileListAgain()
{
    readDirectory(findFilesAttribute, keepListPosition);
    drawList(false);
    showDirectoryInfo(false);
}

// The session Edit, Re-Edit or New File asks for; none when there is no file to
// edit, or when the text in memory is to stay.
SessionKind editCommand(SessionKind kind)
{
    if (!fileListShown())
        return noSession;
    if (kind == sessionEdit && directoryList.listCount == 0)
        return noSession;
    if (kind != sessionReEdit && !saveTextInMemoryFirst())
        return noSession;
    return kind;
}

} // namespace

bool saveTextInMemoryFirst()
{
    return !fileInMemory || saveChangesFirst();
}

void showStatistics(bool withoutSize)
{
    std::string name;
    FileInfo info;
    if (!selectedEntryName(name) || !fileGetInfo(name, info))
        return;
    clearArea(fromBottom(18), 2, fromBottom(19), layout.columns - 1);
    // The name has the 15 cells before "File Size:"; a longer one is cut there.
    writeField("Filename:", cutToWidth(displayName(name), 15), fromBottom(18), 6, 16);
    writeField("Modified:", modifiedText(info.modified), fromBottom(19), 6, 16);
    if (withoutSize)
        return;
    std::string size = std::to_string(info.size);
    groupDigits(size);
    writeField("File Size:", size, fromBottom(18), 32, 43);
}

bool touchEntry()
{
    std::string name;
    if (!selectedEntryName(name))
        return false;
    if (!fileTouch(name)) {
        showMessage(errCannotUpdateTimeDate);
        return false;
    }
    showStatistics(true);
    return true;
}

int parseDate(char *text)
{
    for (int i = 0; i < 7 && text[i] != '\0'; i++)
        if (text[i] == '-')
            text[i] = '/';
    const char *first = strchr(text, '/');
    if (first == nullptr || first == text || strlen(text) < 6)
        return -1;
    int month = valueOf(text, static_cast<size_t>(first - text));
    const char *second = strchr(first + 1, '/');
    if (month < 1 || month > 12 || second == nullptr)
        return -1;
    int day = valueOf(first + 1, static_cast<size_t>(second - first - 1));
    int year = convertNumber(second + 1);
    if (year >= 0 && year < 100)
        year += year < 80 ? 2000 : 1900;
    if (day < 1 || year < 1980 || year > 2099 || day > monthLength(month, year))
        return -1;
    return (year - 1980) * 512 + month * 32 + day;
}

int parseTime(const char *text)
{
    const char *colon = strchr(text, ':');
    size_t length = strlen(text);
    if (colon == nullptr || colon == text || length < 3)
        return -1;
    int hours = valueOf(text, static_cast<size_t>(colon - text));
    int minutes = valueOf(colon + 1, 2);
    if (hours < 0 || hours > 24 || minutes < 0 || minutes > 59)
        return -1;
    int seconds = 0;
    const char *next = length > 3 ? strchr(text + 3, ':') : nullptr;
    if (next != nullptr && next > text + 3 && length >= 5) {
        seconds = valueOf(next + 1, 2);
        if (seconds < 0 || seconds > 59)
            return -1;
    }
    return hours * 2048 + minutes * 32 + seconds / 2;
}

bool cutTime()
{
    std::string name;
    if (!selectedEntryName(name))
        return false;
    if (releaseDate[0] == '\0')
        strcpy(releaseDate, todayDate);
    int date = -1;
    while (date < 0) {
        askText(promptReleaseDate, releaseDate, 10);
        if (fieldState.escaped)
            return false;
        date = parseDate(releaseDate);
    }
    int time = -1;
    while (time < 0) {
        askText(promptReleaseTime, releaseTime, 8);
        if (fieldState.escaped)
            return false;
        time = parseTime(releaseTime);
    }
    if (!fileSetModified(name, fileDosTime(static_cast<unsigned>(date), static_cast<unsigned>(time)))) {
        showMessage(errCannotUpdateTimeDate);
        return false;
    }
    showStatistics(true);
    return true;
}

bool renameEntry()
{
    std::string name;
    if (!selectedEntryName(name))
        return false;
    char answer[nameFieldWidth + 1];
    snprintf(answer, sizeof answer, "%s", name.c_str());
    if (!askText(promptNewFileName, answer, nameFieldWidth))
        return false;
    int result = fileRename(name, answer);
    if (result == fileErrorExists)
        showMessage(errFileExists);
    else if (result != fileOk)
        showMessageWithReason(errCannotRenameFile, fileFailureReason());
    return result == fileOk;
}

bool copyEntry()
{
    std::string name;
    char target[pathFieldWidth + 1];
    if (!selectedEntryName(name) || !askTarget(promptTargetPath, target))
        return false;
    return copySelected(name, target) == 0;
}

bool moveEntry()
{
    std::string name;
    char target[pathFieldWidth + 1];
    if (!selectedEntryName(name) || !askTarget(promptTargetPath, target))
        return false;
    if (copySelected(name, target) != 0 || !fileDelete(name))
        return false;
    drawManagerScreen();
    return true;
}

bool runXCopy()
{
    char text[pathFieldWidth + 1];
    if (!askTarget(promptSourceAndTarget, text))
        return false;
    clearScreen();
    placeCursor(1, 1);
    hidePointer();
    runProgramShowingFailure("XCopy", text);
    drawManagerScreen();
    return true;
}

bool eraseEntry()
{
    std::string name;
    if (!selectedEntryName(name) || !askYesNo(promptEraseFile))
        return false;
    if (!fileDelete(name)) {
        showMessage(errFileCannotBeDeleted);
        return false;
    }
    return true;
}

bool eraseBackups()
{
    std::vector<std::string> backups;
    for (int i = 0; i < directoryList.listCount; i++)
        if (fileUpperExtension(entryName(i)) == ".BAK")
            backups.push_back(entryName(i));
    if (backups.empty() || !askYesNo(promptEraseBackups))
        return false;
    for (const std::string &name : backups)
        fileDelete(name);
    return true;
}

SessionKind sessionAskedFor(Command command)
{
    switch (command) {
    case cmdEdit: return editCommand(sessionEdit);
    case cmdReEdit: return editCommand(sessionReEdit);
    case cmdNewFile: return editCommand(sessionNewFile);
    default: return noSession;
    }
}

void statisticsCommand()
{
    if (fileListShown())
        showStatistics(false);
}

void touchCommand()
{
    if (fileListShown())
        touchEntry();
}

void cutTimeCommand()
{
    if (fileListShown())
        cutTime();
}

void xcopyCommand()
{
    if (fileListShown())
        runXCopy();
}

void copyCommand()
{
    if (fileListShown())
        copyEntry();
}

void moveCommand()
{
    if (fileListShown())
        moveEntry();
}

void renameCommand()
{
    if (fileListShown() && renameEntry())
        readFileListAgain();
}

void quitCommand()
{
    programExit = saveTextInMemoryFirst();
}

void fileNoChoice()
{
    fileListShown();
}

void eraseFileCommand()
{
    if (!fileListShown())
        return;
    eraseEntry();
    readFileListAgain();
}

void eraseBackupsCommand()
{
    if (!fileListShown())
        return;
    eraseBackups();
    readFileListAgain();
}

void eraseNoChoice()
{
    if (fileListShown())
        readFileListAgain();
}
