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
#include "platform/files.h"
#include "platform/process.h"
#include "platform/queue.h"
#include "tandril/tandril.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

// Exit codes of buildq's own: tandril cannot be started at all; the queue name is held
// by a running owner, so nothing ran.
static const int cannotStart = 127;
static const int queueRefused = 3;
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

static const char *const usageText =
    "usage: buildq INDEX MODE DEBUG LINK LIST PRT TRP EXE BACK QUEUE TARGET\n"
    "       buildq --help\n"
    "\n"
    "Runs a build by hand: creates the status queue QUEUE, starts tandril (beside\n"
    "buildq) with the eleven words, prints each status message as a line \"code text\"\n"
    "(1 compile, 2 compile with listing, 3 LINK, 4 ILINK, 5 ERROR, 6 CVPACK, 0 the\n"
    "final word), removes the queue and ends with tandril's exit code (3 when a\n"
    "running buildq holds QUEUE: then nothing runs).\n"
    "\n";

// ---- signals ------------------------------------------------------------------------

static void passSignalOn(int signal)
{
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

static void printMessage(int code, const std::string &text)
{
    printf("%d %s\n", code, text.c_str());
    fflush(stdout);
}

// Prints the messages until the end mark (or, failing that, until tandril has ended
// and the queue is empty).
static void readMessages(int queue)
{
    int code = 0;
    std::string text;
    for (;;) {
        if (queueReceive(queue, markWaitMs, code, text)) {
            if (code == endMarkCode)
                return;
            printMessage(code, text);
        } else if (buildEnded) {
            return;
        }
    }
}

// Creates the queue of the tenth word; false when a running owner holds it.
static bool createQueue(const char *word, int &queue)
{
    QueueOrigin origin = queueNew;
    if (queuePosixName(word, queueName, sizeof queueName))
        queue = queueCreate(queueName, queueDefaultCapacity, origin);
    if (origin == queueHeld) {
        fprintf(stderr, "buildq: the queue %s is held by a running buildq; nothing was run\n", word);
        return false;
    }
    if (queue < 0) {
        fprintf(stderr, "buildq: cannot create the queue %s\n", word);
        queueName[0] = '\0';
    } else if (origin == queueLeftOver) {
        fprintf(stderr, "buildq: an old queue %s was removed\n", queueName);
    }
    return true;
}

int main(int argc, char **argv)
{
    procOpenStandardHandles(); // before the queue takes a handle
    // "--help" counts only as the one and only argument, so that no word changes meaning.
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        printf("%s%s", usageText, buildWordsHelp);
        return 0;
    }
    if (argc < 2) {
        fprintf(stderr, "usage: buildq INDEX MODE DEBUG LINK LIST PRT TRP EXE BACK QUEUE TARGET\n");
        return 5;
    }
    std::string arguments;
    for (int i = 1; i < argc; i++)
        arguments += (i > 1 ? " " : "") + procQuoteArgument(argv[i]);

    // The queue of the tenth word; with fewer words tandril runs without one. From its
    // creation on, a stopping signal no longer ends buildq before the queue is removed.
    catchSignals();
    int queue = -1;
    if (argc > 10 && !createQueue(argv[10], queue))
        return queueRefused;

    int child = -1;
    if (stopSignal == 0)
        child = procStart(fileProgramDirectory() + "tandril", arguments, ChildSetup {-1, -1, false});
    buildChild = child;
    if (stopSignal != 0 && child > 0) // came while tandril was being started
        procSignal(child, stopSignal);
    std::thread waiter(waitForBuild, child);
    if (queue >= 0)
        readMessages(queue);
    waiter.join();
    if (queue >= 0) {
        queueRemove(queueName); // the name goes first, while the queue is still held
        queueClose(queue);
    }
    if (stopSignal != 0)
        endBySignal(stopSignal);
    return buildExitCode;
}
