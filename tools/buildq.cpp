// buildq: the queue owner of the build utility, for people and tests. It takes the
// same eleven words as tandril, creates and holds the status queue named by the
// tenth, starts tandril (from its own directory) with the words, prints each status
// message as a line "code text" as it arrives, removes the queue and ends with
// tandril's exit code.
//
// A second thread waits for tandril and then puts an end mark into the queue behind
// everything tandril sent, so the reading loop ends as soon as the last message is
// printed. SIGTERM, SIGINT, SIGHUP and SIGQUIT are passed on to tandril, which stops
// its tool and sends its final word; buildq prints it, removes the queue and then
// ends by the same signal. A queue name that a running buildq holds is refused.
//
// On a terminal the messages make one status line that is rewritten in place (the
// step, its file, "n of m" in group mode, the time since the start); only an ERROR
// and the final word stay on lines of their own. Other output gets the lines as
// they come. With --edit-errors first, a trapped compile that failed and left the
// build error file is followed by `velmar -ERR` in the same terminal.
#include "platform/files.h"
#include "platform/process.h"
#include "platform/queue.h"
#include "tandril/compile.h"
#include "tandril/tandril.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <unistd.h>

// Exit codes of buildq's own: tandril cannot be started at all; the queue name is held
// by a running owner, or the queue cannot be created, so nothing ran.
static const int cannotStart = 127;
static const int queueRefused = 3;
static const int queueFailed = 4;
// The code of the end mark (no status code of tandril's).
static const int endMarkCode = 0xFFFF;
// How long the reading loop waits before it looks whether tandril has ended without an
// end mark (one that could not be sent); the mark normally ends the loop at once.
static const int markWaitMs = 1000;

// The POSIX name of this run's queue, "" when there is none.
static char queueName[512] = "";
// tandril's process id, 0 until it has been started.
static volatile sig_atomic_t buildChild = 0;
// The stopping signal passed on to tandril, 0 when none came.
static volatile sig_atomic_t stopSignal = 0;
// Set by the waiting thread when tandril has ended, with its exit code.
static std::atomic<bool> buildEnded {false};
static int buildExitCode = 0;
// The editor runs after the build: Ctrl+C and Ctrl+\ are its Break keys, not a stop.
static volatile sig_atomic_t editorRunning = 0;

// The status line on a terminal: what it shows and since when the build runs.
struct StatusLine {
    bool onTerminal = false;
    std::string step;       // "compile hello.c", "LINK", ...
    int compiles = 0;       // compile messages so far
    int groupCompiles = 0;  // source files a group build compiles, 0 when no group
    std::chrono::steady_clock::time_point start;
    long shownSecond = -1;  // the elapsed second last shown
    bool open = false;      // the line is the last thing written, the cursor at its end
    bool outputMidLine = false; // the tools' output shown last ended without a line end
};
static StatusLine statusLine;
// How often the reading loop looks at the clock while the line is on a terminal.
static const int clockWaitMs = 250;
// The most of the tools' output shown at once, and how much of what is left in the
// pipe once tandril has ended is still shown (a process a tool left behind may go on
// writing).
static const size_t outputPiece = 4096;
static const int leftOverPieces = 256;

static const char *const usageLines =
    "usage: buildq [--edit-errors] INDEX MODE DEBUG LINK LIST PRT TRP EXE BACK QUEUE TARGET\n"
    "       buildq --help | --version\n";
static const char *const usageText =
    "\n"
    "Runs a build by hand: creates the status queue QUEUE, starts tandril (beside\n"
    "buildq) with the eleven words, prints each status message as a line \"code text\"\n"
    "(1 compile, 2 compile with listing, 3 LINK, 4 ILINK, 5 ERROR, 6 CVPACK, 0 the\n"
    "final word), removes the queue and ends with tandril's exit code (3 when a\n"
    "running buildq holds QUEUE, 4 when the queue cannot be created: then nothing\n"
    "runs).\n"
    "\n"
    "On a terminal the messages make one status line rewritten in place: the step and\n"
    "its file, \"3 of 50\" in group mode and the time since the start; an ERROR and the\n"
    "final word stay on lines of their own.\n"
    "\n"
    "  --edit-errors  (before the words) when a compile trapped with TRP failed and left\n"
    "                 the build error file BLDERR, start \"velmar -ERR\" (beside buildq)\n"
    "                 in this terminal at the first message; buildq then still ends\n"
    "                 with tandril's exit code\n"
    "\n";

// ---- signals ------------------------------------------------------------------------

static void passSignalOn(int signal)
{
    if (editorRunning && (signal == SIGINT || signal == SIGQUIT))
        return;
    stopSignal = signal;
    if (buildChild > 0)
        procSignal(buildChild, signal);
}

// A fault of buildq itself: the queue's name goes, then the default action ends it.
static void faultHandler(int signal)
{
    if (queueName[0] != '\0')
        queueRemove(queueName);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
    raise(signal);
}

static void catchSignals()
{
    static const int stopping[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    static const int faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = passSignalOn;
    for (int signal : stopping)
        sigaction(signal, &action, nullptr);
    action.sa_handler = faultHandler;
    for (int signal : faults)
        sigaction(signal, &action, nullptr);
    // A reader that went away must not end buildq before it has removed its queue.
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
}

// Ends buildq by the stopping signal it passed on, with that signal's default action.
static void endBySignal(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
    raise(signal);
}

// ---- the run --------------------------------------------------------------------------

// The waiting thread: tandril's end, then the end mark behind its last message.
static void waitForBuild(int child)
{
    ChildEnd end = procWait(child);
    buildExitCode = end.status < 0 ? cannotStart : end.status;
    buildEnded = true;
    if (queueName[0] != '\0')
        queueSend(queueName, endMarkCode, "");
}

// The number of files a group build from the word INDEX compiles: the source files
// from that index on in the sorted file list, as tandril reads it.
static int countGroupCompiles(int index)
{
    readFileList();
    int count = 0;
    for (size_t i = index < 0 ? fileList.size() : static_cast<size_t>(index); i < fileList.size(); i++)
        if (sourceKind(fileList[i]) >= 0)
            count++;
    return count;
}

static void startStatusLine(int argc, char **argv)
{
    statusLine.onTerminal = isatty(STDOUT_FILENO) != 0;
    statusLine.start = std::chrono::steady_clock::now();
    if (statusLine.onTerminal && argc > 2 && strcmp(argv[2], "GRP") == 0)
        statusLine.groupCompiles = countGroupCompiles(atoi(argv[1]));
}

static long elapsedSeconds()
{
    auto elapsed = std::chrono::steady_clock::now() - statusLine.start;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

// Rewrites the status line in place; with `keep` it stays and a new line begins.
static void drawStatusLine(bool keep)
{
    long seconds = elapsedSeconds();
    std::string text = statusLine.step;
    if (statusLine.groupCompiles > 0 && statusLine.compiles > 0)
        text += "  (" + std::to_string(statusLine.compiles) + " of " + std::to_string(statusLine.groupCompiles) + ")";
    char clock[32];
    snprintf(clock, sizeof clock, "  %ld:%02ld", seconds / 60, seconds % 60);
    text += clock;
    if (text.size() > 79)
        text = text.substr(0, 76) + "...";
    // A line of the tools' output that has no end yet is not written over.
    printf("%s\r\033[K%s%s", statusLine.outputMidLine ? "\n" : "", text.c_str(), keep ? "\n" : "");
    fflush(stdout);
    statusLine.outputMidLine = false;
    statusLine.open = !keep;
    statusLine.shownSecond = seconds;
}

// The words of the status codes on the status line.
static std::string stepText(int code, const std::string &text)
{
    switch (code) {
    case 1: return "compile " + text;
    case 2: return "compile with listing " + text;
    default: return text;
    }
}

static void printMessage(int code, const std::string &text)
{
    if (!statusLine.onTerminal) {
        printf("%d %s\n", code, text.c_str());
        fflush(stdout);
        return;
    }
    if (code == 5 || code == 0) { // the failure and the final word stay
        statusLine.step = (code == 5 ? statusLine.step + "  " : std::string()) + text;
        if (code == 0)
            statusLine.compiles = 0;
        drawStatusLine(true);
        statusLine.step.clear();
        return;
    }
    if (code == 1 || code == 2)
        statusLine.compiles++;
    statusLine.step = stepText(code, text);
    drawStatusLine(false);
}

// The clock of the status line moves on while a step runs.
static void tickStatusLine()
{
    if (statusLine.open && elapsedSeconds() != statusLine.shownSecond)
        drawStatusLine(false);
}

// Shows one piece of what tandril and its tools wrote, after ending the status line so
// that the two never run into each other; false at the end of the output.
static bool relayOutput(int output)
{
    char piece[outputPiece];
    ssize_t length;
    while ((length = read(output, piece, sizeof piece)) < 0 && errno == EINTR) {
    }
    if (length <= 0)
        return false;
    if (statusLine.open)
        fputs("\n", stdout);
    statusLine.open = false;
    fwrite(piece, 1, static_cast<size_t>(length), stdout);
    fflush(stdout);
    statusLine.outputMidLine = piece[length - 1] != '\n';
    return true;
}

// Prints the messages until the end mark (or, failing that, until tandril has ended
// and the queue is empty), and shows tandril's `output` (-1: none to follow) as it
// comes; a message that waits goes first, since tandril sends each before its tool
// starts.
static void readMessages(int queue, int output)
{
    int code = 0;
    std::string text;
    int waitMs = statusLine.onTerminal ? clockWaitMs : markWaitMs;
    int waited = 0;
    for (;;) {
        int ready = queueWait(queue, output, waitMs);
        if ((ready & queueMessageWaiting) != 0 && queueReceive(queue, 0, code, text)) {
            if (code == endMarkCode)
                break;
            printMessage(code, text);
            waited = 0;
            continue;
        }
        if ((ready & queueHandleReadable) != 0) {
            if (!relayOutput(output))
                output = -1;
            continue;
        }
        tickStatusLine();
        // Without the end mark, tandril's end is looked at after markWaitMs.
        waited += waitMs;
        if (buildEnded && waited >= markWaitMs)
            break;
    }
    // What tandril wrote before it ended is in the pipe by now.
    for (int piece = 0; output >= 0 && piece < leftOverPieces; piece++) {
        if ((queueWait(queue, output, 0) & queueHandleReadable) == 0 || !relayOutput(output))
            break;
    }
}

// Creates the queue of the tenth word; 0, or the exit code when it cannot be had (a
// build nobody can follow is not started).
static int createQueue(const char *word, int &queue)
{
    QueueOrigin origin = queueNew;
    if (queuePosixName(word, queueName, sizeof queueName))
        queue = queueCreate(queueName, queueDefaultCapacity, origin);
    if (origin == queueHeld) {
        fprintf(stderr, "buildq: the queue %s is held by a running buildq; nothing was run\n", word);
        queueName[0] = '\0';
        return queueRefused;
    }
    if (queue < 0) {
        fprintf(stderr, "buildq: cannot create the queue %s; nothing was run\n", word);
        queueName[0] = '\0';
        return queueFailed;
    }
    if (origin == queueLeftOver)
        fprintf(stderr, "buildq: an old queue %s was removed\n", queueName);
    return 0;
}

// Ends a status line that no final word ended (tandril could not send it).
static void endStatusLine()
{
    if (statusLine.open)
        drawStatusLine(true);
}

// True when the build trapped its compiler output (TRP), a compile failed, and the
// build error file it left is there.
static bool errorFileLeft(int argc, char **argv)
{
    if (buildExitCode != exitCompileFailed || argc <= 7 || strcmp(argv[7], "TRP") != 0)
        return false;
    const char *name = getenv("BLDERR");
    return name != nullptr && name[0] != '\0' && fileExists(fileSystemName(name));
}

// The editor beside buildq in build-error mode, in this terminal, until it ends.
static void editErrors()
{
    printf("buildq: the compile failed; velmar -ERR shows its messages\n");
    fflush(stdout);
    editorRunning = 1;
    int editor = procStart(fileProgramDirectory() + "velmar", "-ERR", ChildSetup {-1, -1, false});
    buildChild = editor;
    if (editor > 0)
        procWait(editor);
    else
        fprintf(stderr, "buildq: cannot start velmar\n");
    buildChild = 0;
    editorRunning = 0;
}

int main(int argc, char **argv)
{
    procOpenStandardHandles(); // before the queue takes a handle
    bool editAfterwards = argc > 1 && strcmp(argv[1], "--edit-errors") == 0;
    if (editAfterwards) { // the words follow the switch
        argc--;
        argv++;
    }
    // "--help" and "--version" count only as the one and only argument, so that no
    // word changes meaning.
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        printf("%s%s%s", usageLines, usageText, buildWordsHelp);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("buildq, the queue owner of the Tandril Build Utility -- %s\n", buildVersionText);
        return 0;
    }
    if (argc < 2) {
        fprintf(stderr, "%s(buildq --help tells more)\n", usageLines);
        return exitTooFewWords;
    }
    std::string arguments;
    for (int i = 1; i < argc; i++)
        arguments += (i > 1 ? " " : "") + procQuoteArgument(argv[i]);

    // The queue of the tenth word; with fewer words tandril runs without one. From its
    // creation on, a stopping signal no longer ends buildq before the queue is removed.
    catchSignals();
    int queue = -1;
    int refused = argc > 10 ? createQueue(argv[10], queue) : 0;
    if (refused != 0)
        return refused;

    // On a terminal tandril's output (its tools' output with it) comes through buildq,
    // which ends its status line before any of it is shown.
    startStatusLine(argc, argv);
    int output = -1;
    int outputEnd = -1;
    if (statusLine.onTerminal && queue >= 0 && !procOpenPipe(output, outputEnd))
        output = outputEnd = -1;
    int child = -1;
    if (stopSignal == 0)
        child = procStart(fileProgramDirectory() + "tandril", arguments, ChildSetup {-1, outputEnd, false, outputEnd});
    if (outputEnd >= 0)
        close(outputEnd);
    buildChild = child;
    if (stopSignal != 0 && child > 0) // came while tandril was being started
        procSignal(child, stopSignal);
    std::thread waiter(waitForBuild, child);
    if (queue >= 0)
        readMessages(queue, output);
    waiter.join();
    if (output >= 0)
        close(output);
    buildChild = 0;
    endStatusLine();
    if (queue >= 0) {
        queueRemove(queueName); // the name goes first, while the queue is still held
        queueClose(queue);
    }
    if (stopSignal == 0 && editAfterwards && errorFileLeft(argc, argv))
        editErrors();
    if (stopSignal != 0)
        endBySignal(stopSignal);
    return buildExitCode;
}
