// quesup: status messages to the queue owner and the exit-list routine. The queue's
// POSIX name is worked out once, so the routine needs no allocation when a signal
// ends the process; after its message the signal is raised again with its default
// action, so the process still ends the way it was ended.
#include "tandril/quesup.h"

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

static void endingSignalHandler(int signal)
{
    for (const EndingSignal &entry : endingSignals) {
        if (entry.signal == signal)
            statusAtExit(entry.reason);
    }
    // The handler was reset on entry and the signal is not blocked: this ends the process.
    raise(signal);
}

void registerExitList()
{
    atexit(statusAtNormalExit);
    for (const EndingSignal &entry : endingSignals) {
        struct sigaction action {};
        action.sa_handler = endingSignalHandler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(entry.signal, &action, nullptr);
    }
}
