// runprog: running the selected program, an operating-system command or the shell
// from the file manager, the two services that start every child, the wait for a key
// under a child's output, and the mouse hand-over around a child.
#include "editor/filemgr/runprog.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/core/filetype.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/video.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/scrfunc.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"

static int suspendedPointerRow = 1; // pointer position when the mouse was closed
static int suspendedPointerColumn = 1;
static bool mouseWasEnabled = false; // the mouse was in use and is to be reopened

namespace {

const char hitAnyKeyText[] = "\nHit any key to continue...";

bool isExecutableFile(const std::string &name)
{
    struct stat status;
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// A typed text as this system's programs read it: the code page 437 bytes of
// characters typed outside ASCII become their UTF-8.
std::string typedText(const char *text)
{
    std::string out;
    for (const char *p = text; *p != '\0'; p++) {
        unsigned char byte = static_cast<unsigned char>(*p);
        if (byte < 0x80)
            out += *p;
        else
            out += cp437Utf8(byte);
    }
    return out;
}

// The terminal goes to the child on a cleared normal screen; `heading` (when not
// null) stands on its first row and the child's output below it, else the output
// starts on the first row.
void handOverCleared(const char *heading)
{
    conHandOver();
    sysClearConsole();
    if (heading != nullptr)
        printf("%s\n", heading);
    fflush(stdout);
}

// After a child that failed, its output stays on the normal screen until a key.
int waitIfFailed(int status)
{
    if (status != 0)
        waitAnyKey();
    return status;
}

// After a child: the terminal and the mouse come back, and with them the whole
// file-manager screen (the list read again, so the child's files show).
void takeBackAndRedraw()
{
    conTakeBack();
    resumeMouse();
    drawManagerScreen();
}

} // namespace

bool programToStart(const std::string &name, std::string &program)
{
    if (namesProgram(name)) {
        // Only the listed directory is searched: a name must never start a program of
        // the same name found elsewhere on PATH.
        program = "./" + name.substr(0, name.size() - fileUpperExtension(name).size());
        return true;
    }
    if (!isExecutableFile(name))
        return false;
    program = "./" + name;
    return true;
}

void runProgram(bool askParameters)
{
    if (directoryList.listCount <= 0)
        return;
    std::string program;
    if (!programToStart(entryName(directoryList.listSelection), program))
        return;
    char parameters[commandFieldLength + 1] = "";
    if (askParameters && !askText(promptProgramParameters, parameters, commandFieldLength))
        return;
    clearScreen();
    placeCursor(1, 1);
    hidePointer();
    suspendMouse();
    handOverCleared(nullptr);
    runAndWait(program.c_str(), typedText(parameters).c_str());
    waitAnyKey();
    takeBackAndRedraw();
}

void runOsCommand()
{
    char command[commandFieldLength + 1] = "";
    if (!askText(promptSystemCommand, command, commandFieldLength))
        return;
    suspendMouse();
    clearScreen();
    writeText(command, colours.textColour, 1, 1);
    placeCursor(2, 1);
    std::string line = typedText(command);
    handOverCleared(line.c_str());
    runThroughProcessor(line.c_str());
    waitAnyKey();
    takeBackAndRedraw();
}

void runShell()
{
    suspendMouse();
    clearScreen();
    placeCursor(2, 1);
    handOverCleared(nullptr);
    runAndWait(procShellPath().c_str(), "");
    takeBackAndRedraw();
}

int runAndWait(const char *program, const char *arguments)
{
    return conRunProgram(program, arguments);
}

int runThroughProcessor(const char *commandLine)
{
    return conRunCommand(commandLine);
}

// The mouse is closed around these children too: the key awaited under a failed
// one's output is read from the terminal as the child left it.
int runProgramShowingFailure(const char *program, const char *arguments)
{
    suspendMouse();
    handOverCleared(nullptr);
    int status = waitIfFailed(runAndWait(program, arguments));
    conTakeBack();
    resumeMouse();
    return status;
}

int runCommandShowingFailure(const char *commandLine)
{
    suspendMouse();
    conHandOver();
    int status = waitIfFailed(runThroughProcessor(commandLine));
    conTakeBack();
    resumeMouse();
    return status;
}

void waitAnyKey()
{
    fputs(hitAnyKeyText, stdout);
    fflush(stdout);
    KeyEvent key;
    if (!mouseState.enabled) {
        waitKey(key);
        return;
    }
    if (waitKeyOrPress(key)) {
        mouseState.leftPressed = false;
        mouseState.rightPressed = false;
        flushMouse();
    }
}

void suspendMouse()
{
    if (!mouseState.enabled)
        return;
    getPointer(suspendedPointerRow, suspendedPointerColumn);
    mouseWasEnabled = true;
    closeMouse();
    mouseState.enabled = false;
}

void resumeMouse()
{
    if (!mouseWasEnabled)
        return;
    mouseWasEnabled = false;
    mouseState.enabled = openMouse(true);
    if (mouseState.enabled)
        setPointer(suspendedPointerRow, suspendedPointerColumn);
}

void runProgramCommand()
{
    if (directoryList.directoryMode)
        showMessage(errFileListNotSelected);
    else
        runProgram(true);
}
