// processes: whether another process has ended, read from /proc with stdio (a process
// that ends while it is read counts as gone, never as an error), work run in a
// child under an alarm, and this process's open file descriptors.
#include "tests/support/processes.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/scratchdir.h"

bool processGone(int pid)
{
    std::string line = readFileBytes("/proc/" + std::to_string(pid) + "/stat");
    if (line.empty())
        return true;
    size_t close = line.rfind(')');
    return close == std::string::npos || line.compare(close, 3, ") Z") == 0;
}

bool waitUntilGone(int pid, int limitMs)
{
    for (int waited = 0; waited < limitMs; waited += 10) {
        if (processGone(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return processGone(pid);
}

int exitCodeWithinFiveSeconds(const std::function<int()> &work)
{
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(work());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int openDescriptorCount()
{
    // Counted without exceptions: an entry that cannot be read ends the count.
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
         entry.increment(error))
        count++;
    return count - 1; // the directory being read is one of them
}
