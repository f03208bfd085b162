// velmar: the program entry of the editor: switches, environment, start-up, the
// top-level loop of the file manager and the shut-down.
#include "editor/driver/velmar.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "editor/driver/editcont.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/menucont.h"
#include "editor/filemgr/scrfunc.h"
#include "editor/ui/cmdtable.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/system.h"


namespace {

// The switches, searched in this order; all compare upper-cased.
const SwitchEntry switchTable[] = {
    {"M", &mouseState.enabled, false, false},
    {"BW", &videoState.forceMonochrome, true, false},
    {"ED", &editOnlyMode, true, false},
    {"ERR", &buildErrorMode, true, false},
};

const char noticeLine2[] = "All Rights Reserved";

const char usageText[] =
    "usage: velmar [file [line [selection [page]]]] [-M] [-BW] [-ED] [-ERR]\n"
    "       velmar --help | --version\n"
    "\n"
    "A full-screen programmer's editor with a file manager, for a terminal of 80 x 24\n"
    "or larger.\n"
    "Without a file it starts in the file manager; Esc there ends the program.\n"
    "\n"
    "  file       the file to edit first (a new one when it does not exist yet)\n"
    "  line       the line to show at the top of the window\n"
    "  selection  with -ED: the file list entry to select (also the exit code)\n"
    "  page       with -ED: the page of the file list\n"
    "  -M         do not use the mouse\n"
    "  -BW        monochrome colours\n"
    "  -ED        edit-only: quiet start, the list selection is the exit code\n"
    "  -ERR       open with the build error window (implies -ED)\n"
    "\n"
    "Switches may start with - or / and may be in any case. The keys, the limits and\n"
    "the environment variables are described in README.md.\n";

// Compares an upper-cased copy: the argument itself is never changed, because on
// this system "/" also starts every absolute path ("/tmp/notes.txt" stays a name).
bool matchSwitch(const char *argument)
{
    for (const SwitchEntry &entry : switchTable) {
        std::string text = argument + 1;
        if (!entry.keepCase)
            for (char &c : text)
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        if (text == entry.name) {
            *entry.flag = entry.value;
            return true;
        }
    }
    return false;
}

// The first editing session, for the file named on the command line (among the
// effectiveArgumentCount arguments the switches leave).
void openNamedFile(char **argv, int argc, int effectiveArgumentCount)
{
    // Names keep their case: on this system another case is another file. In
    // build-error mode without a name the build error file names the file.
    win->file->fileName = effectiveArgumentCount > 1 ? argv[1] : "";
    bool startLineGiven = false;
    if (effectiveArgumentCount >= 3) {
        int line = convertNumber(argv[2]);
        // A start line outside the table is brought inside it.
        if (line < 1)
            line = 1;
        if (line > maxLines)
            line = maxLines;
        win->topLine = line - 1;
        startLineGiven = true;
    }
    if (!editOnlyMode) {
        printf("\nReading in %s...\n", win->file->fileName.c_str());
        fflush(stdout);
    } else if (effectiveArgumentCount >= 4) {
        directoryList.listSelection = convertNumber(argv[3]);
        directoryList.listPage = argc > 4 ? convertNumber(argv[4]) : 0;
    }
    editSession(sessionNamedFile, startLineGiven);
}

void runTopLevelLoop()
{
    while (!programExit) {
        Command command = readManagerCommand();
        if (programExit)
            break;
        runManagerCommand(command);
    }
}

int shutDown()
{
    if (mouseState.enabled)
        closeMouse();
    removeOwnPasteFile(); // never a file another user put in its place
    if (editOnlyMode) {
        conEnd();
        return directoryList.listSelection;
    }
    blankRow(layout.rows - 1, 1, layout.columns, colours.textColour);
    blankRow(layout.rows, 1, layout.columns, colours.textColour);
    restoreScreen();
    return 0;
}

// The answer when the editor has no terminal to run on; its exit code.
int refuseWithoutTerminal()
{
    fprintf(stderr, "velmar: standard input and output must be a terminal\n");
    return 1;
}

// "--help" and "--version" count only as the one and only argument, so that no
// file name ever changes meaning. True when one of them was answered.
bool answerInformationSwitch(int argc, char **argv)
{
    if (argc != 2)
        return false;
    if (strcmp(argv[1], "--version") == 0) {
        printf("%s\n", noticeLine1);
        return true;
    }
    if (strcmp(argv[1], "--help") != 0)
        return false;
    printf("%s", usageText);
    return true;
}

} // namespace

int parseSwitches(int argc, char **argv)
{
    int recognised = 0;
    for (int i = 1; i < argc; i++)
        if ((argv[i][0] == '-' || argv[i][0] == '/') && matchSwitch(argv[i]))
            recognised++;
    return argc - recognised;
}

int maxLinesFromEnvironment(const char *value, bool &announce)
{
    announce = false;
    if (value == nullptr)
        return defaultMaxLines;
    int lines = convertNumber(value);
    if (lines > defaultMaxLines)
        return defaultMaxLines;
    // Zero, a negative value or text that is no number would leave no usable table:
    // the default stays, and the notice shows the value really in force.
    if (lines < 1)
        lines = defaultMaxLines;
    announce = true;
    return lines;
}

void fillTodayDate()
{
    DateTime now;
    sysDateTime(now);
    unsigned month = static_cast<unsigned>(now.month) % 100, day = static_cast<unsigned>(now.day) % 100;
    unsigned year = static_cast<unsigned>(now.year) % 100;
    char text[16];
    snprintf(text, sizeof text, "%02u/%02u/%02u", month, day, year);
    memcpy(todayDate, text, sizeof todayDate - 1);
    todayDate[sizeof todayDate - 1] = '\0';
}

void runRequestedSession(SessionKind kind)
{
    if (kind != noSession && editSession(kind, false))
        drawManagerScreen();
}

void runManagerCommand(Command command)
{
    // Edit, Re-Edit and New File ask for an editing session, which this loop runs.
    if (commandEntry(command).run == nullptr)
        runRequestedSession(sessionAskedFor(command));
    else
        runCommand(command);
}

int velmarMain(int argc, char **argv)
{
    if (answerInformationSwitch(argc, argv))
        return 0;
    // Without a terminal no key could ever come: refused before anything is printed
    // or the terminal is touched.
    if (!conHasTerminal())
        return refuseWithoutTerminal();
    const int effectiveArgumentCount = parseSwitches(argc, argv); // arguments minus the switches
    if (buildErrorMode)
        editOnlyMode = true;
    // The break handler and the raw keyboard come before anything is printed: Ctrl+C
    // typed while the start-up lines show must not end the program, nor Ctrl+S stop
    // the terminal's output under it.
    sysInstallBreakHandler(&breakRequested);
    conTakeKeyboard();
    // SIGHUP, SIGTERM and a hang-up end the editor at its next wait, its text kept.
    conCatchEndRequests();
    if (!editOnlyMode) {
        printf("%s.\n%s\n", noticeLine1, noticeLine2);
        fflush(stdout);
        pause(1000);
    }
    const std::string tempDirectory = fileTempDirectory(); // ends in "/"
    listTopRow = 4;
    listLeftColumn = 3;
    layOutList();
    char name[32];
    snprintf(name, sizeof name, "CP%06d.Bfr", sysProcessId());
    pasteFile.name = tempDirectory + name;
    fillTodayDate();

    bool announce = false;
    maxLines = maxLinesFromEnvironment(sysGetEnv("VELMAR"), announce);
    if (announce && !editOnlyMode) {
        printf("Maximum File Lines: %d\n", maxLines);
        fflush(stdout);
        pause(2000);
    }
    buildErrorFileName = sysGetEnv("BLDERR");
    if (!allocateLineTable(*win->file)) {
        fprintf(stderr, "Not Enough Memory\n");
        return 1;
    }
    if (mouseState.enabled)
        mouseState.enabled = openMouse(true);

    // A break typed while the start-up lines showed stops nothing later.
    clearBreak();
    if (effectiveArgumentCount > 1 || buildErrorMode) {
        openNamedFile(argv, argc, effectiveArgumentCount);
    } else {
        if (!setupScreen())
            return refuseWithoutTerminal();
        videoState.screenPending = false;
    }
    if (videoState.screenPending) // the session could not take over the screen
        return refuseWithoutTerminal();
    drawManagerScreen();
    runTopLevelLoop();
    return shutDown();
}
