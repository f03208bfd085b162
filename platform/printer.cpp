// printer: the printer device "LPT1" and one print job's stream to it: a file or
// device path opened for appending, or a command fed from a spooled temporary file.
#include "platform/printer.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/process.h"

std::string prnChooseDevice(const char *lpt1, bool lpOnPath)
{
    if (lpt1 != nullptr && lpt1[0] != '\0')
        return lpt1;
    return lpOnPath ? "|lp" : "";
}

std::string prnDeviceName()
{
    const char *lpt1 = getenv("LPT1");
    bool wanted = lpt1 == nullptr || lpt1[0] == '\0';
    return prnChooseDevice(lpt1, wanted && !procFindProgram("lp").empty());
}

// The command of a "|command" device, without its bar and leading blanks.
static std::string commandOf(const std::string &device)
{
    size_t start = device.find_first_not_of(" \t", 1);
    return start == std::string::npos ? "" : device.substr(start);
}

bool prnOpen(PrinterJob &job)
{
    job.stream = nullptr;
    job.command.clear();
    std::string device = prnDeviceName();
    if (device.empty())
        return false;
    if (device[0] != '|') {
        job.stream = fopen(device.c_str(), "a");
        return job.stream != nullptr;
    }
    job.command = commandOf(device);
    if (job.command.empty())
        return false;
    job.stream = tmpfile();
    return job.stream != nullptr;
}

// Runs the command on the spooled text; true when it ends with exit code 0.
static bool sendToCommand(PrinterJob &job)
{
    // A job that printed nothing is no job for the printer queue.
    if (ftell(job.stream) <= 0)
        return true;
    int text = fileno(job.stream);
    if (lseek(text, 0, SEEK_SET) != 0)
        return false;
    int quiet = open("/dev/null", O_WRONLY);
    int status = procRunCommandWithInput(job.command, text, quiet, quiet);
    if (quiet >= 0)
        close(quiet);
    return status == 0;
}

bool prnClose(PrinterJob &job)
{
    if (job.stream == nullptr)
        return false;
    bool written = fflush(job.stream) == 0 && !ferror(job.stream);
    if (written && !job.command.empty())
        written = sendToCommand(job);
    written = fclose(job.stream) == 0 && written;
    job.stream = nullptr;
    job.command.clear();
    return written;
}
