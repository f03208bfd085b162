// system: process identity, the environment, local date and time, and the plain
// console clear used by the build utility.
#include "platform/system.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <sys/mman.h>
#include <unistd.h>

int sysProcessId()
{
    return static_cast<int>(getpid());
}

void sysDateTime(DateTime &now)
{
    time_t t = time(nullptr);
    struct tm local {};
    // localtime_r fills the caller's own struct, so no static buffer is shared as with localtime.
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    now.year = local.tm_year + 1900;
    now.month = local.tm_mon + 1;
    now.day = local.tm_mday;
    now.hour = local.tm_hour;
    now.minute = local.tm_min;
    now.second = local.tm_sec;
}

const char *sysGetEnv(const char *name)
{
    return getenv(name);
}

void sysClearConsole()
{
    static const char clear[] = "\x1b[H\x1b[2J";
    if (isatty(STDOUT_FILENO)) {
        // The count leaves out the array's closing NUL, which is not for the terminal.
        ssize_t ignored = write(STDOUT_FILENO, clear, sizeof clear - 1);
        (void)ignored;
    }
}

void sysTakePagesAhead(void *start, size_t bytes)
{
#if defined(MADV_POPULATE_WRITE)
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // Start rounds up and end rounds down, so bytes outside the range are not touched: with
    // 4096-byte pages, start 5000 and 10000 bytes give 8192 to 12288, one page.
    uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
    // A range holding no whole page can put end below first, and the unsigned difference would
    // wrap to a huge length.
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE); // a refusal changes nothing
#else
    static_cast<void>(start);
    static_cast<void>(bytes);
#endif
}
