// reports: the messages of the services' results.
#include "editor/ui/reports.h"

#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"

// Turns result codes from the line store and the file reader into an error message and a bool, so
// a caller can test the result and stop in one expression. Success shows nothing. Four texts are
// kept here and go through showFileError, which also records which one was shown; the others are
// shown by message number and leave that record alone.
const char *const fileErrorTexts[4] = {
    "Cannot Write File, Disk Full or Write Error",
    "Cannot Edit Files Containing NUL Characters",
    "File Can't Be Read",
    "Lines Longer than 255 Characters Were Split",
};
static int lastFileError = -1; // the last of them shown, -1 none

// which indexes the table directly, so it must be 0 to 3.
void showFileError(int which)
{
    // Recorded before the box waits for the user, so the value is already current meanwhile.
    lastFileError = which;
    showMessageText(fileErrorTexts[which]);
}

int lastFileErrorShown()
{
    return lastFileError;
}

void forgetFileError()
{
    lastFileError = -1;
}

bool checkLineResult(LineResult result)
{
    switch (result) {
    case LineResult::done:
        return true;
    case LineResult::noMemory:
        showMessage(errNotEnoughMemory);
        return false;
    case LineResult::tableFull:
        showMessage(errNoMoreLines);
        return false;
    }
    // A value outside the three cases counts as not done, without a message.
    return false;
}

bool checkCurrentLine()
{
    if (currentLineInFile())
        return true;
    showMessage(errIllegalLine);
    return false;
}

bool checkReadResult(ReadError error, const std::string &name, int missingMessage)
{
    switch (error) {
    case readDone:
        return true;
    case readMissing:
        // With noMessage the user sees nothing, but the result is still false.
        if (missingMessage != noMessage)
            showMessage(missingMessage);
        break;
    case readIsDirectory:
        showMessageAbout(errIsDirectory, name);
        break;
    case readNotRegular:
        showMessageAbout(errNotRegularFile, name);
        break;
    case readTableFull:
        showMessage(errFileTooLong);
        break;
    case readNoMemory:
        showMessage(errFileTooLarge);
        break;
    // A NUL byte sets lastFileError to 1, a failed read to 2.
    case readNulBytes:
        showFileError(fileHasNulBytes);
        break;
    case readFailed:
        showFileError(fileReadFailed);
        break;
    }
    return false;
}
