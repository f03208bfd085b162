// processes: whether another process has ended, read from /proc (a process that ends
// while it is read counts as gone), and this process's open file descriptors.
#include "tests/support/processes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

bool processGone(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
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

int openDescriptorCount()
{
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        count++;
    }
    return count - 1; // the directory being read is one of them
}
