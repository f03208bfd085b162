// sysfunc: running the tools, the capture of a compiler's standard output, the
// environment given to the tools, and the silencing of background runs.
#include "tandril/sysfunc.h"

#include "tandril/blderr.h"
#include "tandril/tandril.h"
#include "platform/files.h"
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// The open capture file, -1 while none is set up.
static int captureFile = -1;

int runTool(const std::string &program, const std::string &arguments)
{
    fflush(stdout);
    fflush(stderr);
    return procRunAndWait(program, arguments, captureFile);
}

void redirectToolOutput(const std::string &base)
{
    captureFile = -1;
    if (buildOptions.captureToPrt) {
        captureFile = open((base + ".PRT").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else if (buildOptions.trapErrors && buildEnvironment.errorFileName != nullptr) {
        std::string path = fileSystemName(buildEnvironment.errorFileName); // "NUL": the null device
        captureFile = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
}

int restoreToolOutput(int exitStatus)
{
    if (captureFile < 0)
        return exitStatus;
    close(captureFile);
    captureFile = -1;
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
    int out = open(nul.c_str(), O_RDWR);
    int err = open(nul.c_str(), O_RDWR);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        if (out != STDOUT_FILENO)
            close(out);
    }
    if (err >= 0) {
        dup2(err, STDERR_FILENO);
        if (err != STDERR_FILENO)
            close(err);
    }
}
