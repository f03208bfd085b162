// sysfunc: running the tools, the capture of a compiler's standard output, the
// environment given to the tools, and the silencing of background runs.
#include "tandril/sysfunc.h"

#include "tandril/blderr.h"
#include "tandril/tandril.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

static bool toolEndedBySignal = false; // the last tool that ran was ended by a signal

// The open capture file, -1 while none is set up, and its path.
static int captureFile = -1;
static std::string capturePath;
// The most of a capture shown when its compiler could not run.
static const size_t shownCaptureLimit = 65536;

std::vector<std::string> toolDirectories()
{
    std::vector<std::string> directories;
    const char *own = sysGetEnv("TANDRIL_TOOLS");
    if (own != nullptr && own[0] != '\0')
        directories.push_back(own);
    directories.push_back(dirCurrent());
    for (const std::string &directory : fileInstalledDirectories("libexec/velmar/"))
        directories.push_back(directory);
    return directories;
}

int runTool(const std::string &program, const std::string &arguments)
{
    fflush(stdout);
    fflush(stderr);
    // In a process group of its own, so that stopping the build stops the tool and all
    // it has started (procStopGroupChild). A capture takes standard error with
    // standard output, in the order written: compilers write their messages there.
    std::vector<std::string> directories = toolDirectories();
    int tool = procStart(program, arguments, ChildSetup {-1, captureFile, true, captureFile, &directories});
    ChildEnd end = procWait(tool);
    toolEndedBySignal = end.signalled;
    return end.status;
}

void redirectToolOutput(const std::string &base)
{
    captureFile = -1;
    if (buildOptions.captureToPrt) {
        capturePath = base + ".PRT";
        captureFile = open(capturePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else if (buildOptions.trapErrors && buildEnvironment.errorFileName != nullptr) {
        // Never through a link: in a shared directory another user could have planted
        // one at the name to have the compiler's output overwrite a file of ours.
        capturePath = fileSystemName(buildEnvironment.errorFileName); // "NUL": the null device
        captureFile = open(capturePath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (captureFile < 0 && errno == ELOOP)
            fprintf(stderr, "tandril: the build error file %s is a symbolic link; it is not written\n",
                    buildEnvironment.errorFileName);
    }
}

// Copies the start of the capture to standard error.
static void showCapture()
{
    int handle = open(capturePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (handle < 0)
        return;
    char piece[4096];
    ssize_t length;
    for (size_t shown = 0; shown < shownCaptureLimit && (length = read(handle, piece, sizeof piece)) > 0;
         shown += static_cast<size_t>(length))
        fwrite(piece, 1, static_cast<size_t>(length), stderr);
    fflush(stderr);
    close(handle);
}

int restoreToolOutput(int exitStatus)
{
    if (captureFile < 0)
        return exitStatus;
    close(captureFile);
    captureFile = -1;
    // A compiler that could not run (also one that an adapter or a shell could not
    // find: 127) or was ended by a signal has failed, whatever the capture holds; what
    // it holds says why ("cc: program not found"), so it stays and is shown.
    if (exitStatus < 0 || exitStatus == toolNotFound || toolEndedBySignal) {
        showCapture();
        return 1;
    }
    return scanErrorFile();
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
