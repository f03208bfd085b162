// processes: whether another process has ended, read from /proc with stdio (a process
// that ends while it is read counts as gone, never as an error), and work run in a
// child under an alarm.
#include "tests/support/processes.h"

#include <chrono>
#include <cstdio>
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
