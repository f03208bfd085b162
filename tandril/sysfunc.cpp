// sysfunc: running the tools, the capture of a compiler's standard output, the
// environment given to the tools, and the silencing of background runs.
#include "tandril/sysfunc.h"

#include "tandril/blderr.h"
#include "tandril/tandril.h"
#include "platform/files.h"
#include "platform/process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

bool toolEndedBySignal = false;

// The open capture file, -1 while none is set up.
static int captureFile = -1;

int runTool(const std::string &program, const std::string &arguments)
{
    fflush(stdout);
    fflush(stderr);
    // In a process group of its own, so that stopping the build stops the tool and all
    // it has started (procStopGroupChild).
    int tool = procStart(program, arguments, ChildSetup {-1, captureFile, true});
    ChildEnd end = procWait(tool);
    toolEndedBySignal = end.signalled;
    return end.status;
}

void redirectToolOutput(const std::string &base)
{
    captureFile = -1;
    if (buildOptions.captureToPrt) {
        captureFile = open((base + ".PRT").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else if (buildOptions.trapErrors && buildEnvironment.errorFileName != nullptr) {
        // Never through a link: in a shared directory another user could have planted
        // one at the name to have the compiler's output overwrite a file of ours.
        std::string path = fileSystemName(buildEnvironment.errorFileName); // "NUL": the null device
        captureFile = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (captureFile < 0 && errno == ELOOP)
            fprintf(stderr, "tandril: the build error file %s is a symbolic link; it is not written\n",
                    buildEnvironment.errorFileName);
    }
}

int restoreToolOutput(int exitStatus)
{
    if (captureFile < 0)
        return exitStatus;
    close(captureFile);
    captureFile = -1;
    int verdict = scanErrorFile();
    // A compiler that could not run or was ended by a signal has failed, whatever the
    // capture holds.
    return exitStatus < 0 || toolEndedBySignal ? 1 : verdict;
}

void setEnvironmentValue(const char *name, const char *value)
{
    setenv(name, value, 1);
}

void silenceOutput()
{
    fflush(stdout);
    fflush(stderr);
    std::string nul = fileSystemName("NUL");
    for (int handle : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        int opened = open(nul.c_str(), O_RDWR);
        if (opened >= 0 && opened != handle) {
            dup2(opened, handle);
            close(opened);
        }
    }
}
