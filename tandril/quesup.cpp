// quesup: status messages to the queue owner and the exit-list routine. The queue's
// POSIX name is worked out once, so the routine needs no allocation when a signal
// ends the process; after its message the signal is raised again with its default
// action, so the process still ends the way it was ended. A build stopped by another
// process first stops the tool that is running, so the final word comes last.
#include "tandril/quesup.h"

#include "platform/process.h"
#include "platform/queue.h"

#include <csignal>
#include <cstdlib>

// The POSIX name of this run's queue; empty until setStatusQueue.
static char statusQueue[512] = "";
// Set once the final word has been sent (a signal during the normal end sends nothing more).
static volatile sig_atomic_t finalWordSent = 0;

void setStatusQueue(const std::string &queueName)
{
    if (!queuePosixName(queueName.c_str(), statusQueue, sizeof statusQueue))
        statusQueue[0] = '\0';
}

void sendStatus(int requestCode, const char *text)
{
    if (statusQueue[0] == '\0')
        return;
    queueSend(statusQueue, requestCode, text);
}

void statusAtExit(int reason)
{
    static const char *const finalWords[4] = {"DONE", "HARDERR", "TRAP", "KILLED"};
    if (reason < endNormal || reason > endKilled || finalWordSent)
        return;
    finalWordSent = 1;
    sendStatus(0, finalWords[reason]);
}

static void statusAtNormalExit()
{
    statusAtExit(endNormal);
}

// The signals that end the process and the reason each reports.
struct EndingSignal {
    int signal;
    int reason;
};
static const EndingSignal endingSignals[] = {
    {SIGTERM, endKilled}, {SIGINT, endKilled},  {SIGHUP, endKilled},  {SIGQUIT, endKilled},
    {SIGSEGV, endTrap},   {SIGILL, endTrap},    {SIGFPE, endTrap},    {SIGABRT, endTrap},
    {SIGBUS, endHardError},
};

// Runs with every ending signal blocked, so a second one (the terminal's Ctrl+C also
// reaching the owner, which passes it on) waits instead of cutting the stop short.
static void endingSignalHandler(int signal)
{
    for (const EndingSignal &entry : endingSignals) {
        if (entry.signal != signal)
            continue;
        if (entry.reason == endKilled)
            procStopGroupChild(signal, toolStopGraceMs);
        statusAtExit(entry.reason);
    }
    // Back to the default action, raised and let through: this ends the process.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void registerExitList()
{
    atexit(statusAtNormalExit);
    struct sigaction action {};
    action.sa_handler = endingSignalHandler;
    sigemptyset(&action.sa_mask);
    for (const EndingSignal &entry : endingSignals)
        sigaddset(&action.sa_mask, entry.signal);
    for (const EndingSignal &entry : endingSignals)
        sigaction(entry.signal, &action, nullptr);
}
