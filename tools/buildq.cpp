// buildq: the queue owner of the build utility, for people and tests. It takes the
// same eleven words as tandril, creates the status queue named by the tenth, starts
// tandril (from its own directory) with the words, prints each status message as a
// line "code text" as it arrives, removes the queue and ends with tandril's exit code.
//
// tandril runs on a second thread (its start-and-wait blocks) while this one reads
// the queue. Ctrl+C and Ctrl+\ reach tandril, which reports "KILLED"; buildq itself
// lets them pass so that it still prints that last word and removes the queue.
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

// Exit code when tandril cannot be started at all.
static const int cannotStart = 127;

// Set by the second thread when tandril has ended.
static std::atomic<bool> buildEnded {false};
// tandril's exit code.
static int buildExitCode = 0;

static void ignoreSignal(int)
{
}

// Lets the terminal's interrupt keys end tandril but not the owner.
static void keepRunningOnInterrupt()
{
    struct sigaction action {};
    action.sa_handler = ignoreSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
}

static void runBuild(std::string program, std::string arguments)
{
    int result = procRunAndWait(program, arguments, -1);
    buildExitCode = result < 0 ? cannotStart : result;
    buildEnded = true;
}

static void printMessage(int code, const std::string &text)
{
    printf("%d %s\n", code, text.c_str());
    fflush(stdout);
}

static const char *const usageText =
    "usage: buildq INDEX MODE DEBUG LINK LIST PRT TRP EXE BACK QUEUE TARGET\n"
    "       buildq --help\n"
    "\n"
    "Runs a build by hand: creates the status queue QUEUE, starts tandril (beside\n"
    "buildq) with the eleven words, prints each status message as a line \"code text\"\n"
    "(1 compile, 2 compile with listing, 3 LINK, 4 ILINK, 5 ERROR, 6 CVPACK, 0 the\n"
    "final word), removes the queue and ends with tandril's exit code.\n"
    "\n";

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

    // The queue of the tenth word; with fewer words tandril runs without one.
    char queueName[512] = "";
    int queue = -1;
    if (argc > 10) {
        bool replaced = false;
        if (queuePosixName(argv[10], queueName, sizeof queueName))
            queue = queueCreate(queueName, queueDefaultCapacity, replaced);
        if (queue < 0)
            fprintf(stderr, "buildq: cannot create the queue %s\n", argv[10]);
        else if (replaced)
            fprintf(stderr, "buildq: an old queue %s was removed\n", queueName);
    }

    keepRunningOnInterrupt();
    std::thread build(runBuild, fileProgramDirectory() + "tandril", arguments);
    int code = 0;
    std::string text;
    // Everything tandril sent is in the queue once it has ended, so one last empty
    // read after its end finishes the loop.
    while (queue >= 0) {
        bool ended = buildEnded;
        if (queueReceive(queue, ended ? 0 : 50, code, text))
            printMessage(code, text);
        else if (ended)
            break;
    }
    build.join();
    if (queue >= 0) {
        queueClose(queue);
        queueRemove(queueName);
    }
    return buildExitCode;
}
