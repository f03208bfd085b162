// open: opening a large file in an 80 x 25 pseudo-terminal. Measures, for velmar and
// (when installed) nano and vim on the same file in the same run: the time to the
// first complete screen (the end of the first burst of output), the bytes sent for
// it, the bytes sent per PgDn and per typed character, and the peak memory.
//   bench_open [path/to/velmar] [lines (default 4999)]
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
    std::string name;
    bool ran;
    double firstScreenMs;
    long firstScreenBytes;
    double bytesPerPage;
    double bytesPerCharacter;
    long peakKilobytes;
};

// Reads what the program sends until it has been quiet for quietMs; returns the
// bytes read and the time of the last byte.
long drain(int fd, int quietMs, Clock::time_point &lastByte, int limitMs = 10000)
{
    long total = 0;
    Clock::time_point start = Clock::now();
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, quietMs);
        if (ready <= 0)
            return total;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return total;
        total += n;
        lastByte = Clock::now();
        if (std::chrono::duration_cast<std::chrono::milliseconds>(lastByte - start).count() > limitMs)
            return total;
    }
}

long peakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return atol(line.c_str() + 6);
    return 0;
}

void sendKeys(int fd, const std::string &keys)
{
    ssize_t ignored = write(fd, keys.data(), keys.size());
    (void)ignored;
}

Result measure(const std::string &name, std::vector<std::string> argv, const std::string &enterText)
{
    Result r{name, false, 0, 0, 0, 0, 0};
    winsize size{25, 80, 0, 0};
    int fd;
    Clock::time_point started = Clock::now();
    pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid < 0)
        return r;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        std::vector<char *> args;
        for (std::string &a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    Clock::time_point last = started;
    r.firstScreenBytes = drain(fd, 300, last);
    r.firstScreenMs = std::chrono::duration<double, std::milli>(last - started).count();
    r.ran = r.firstScreenBytes > 0;

    long pageBytes = 0;
    for (int i = 0; i < 50; i++) {
        sendKeys(fd, "\x1b[6~");
        pageBytes += drain(fd, 40, last);
    }
    r.bytesPerPage = pageBytes / 50.0;

    sendKeys(fd, enterText);
    drain(fd, 40, last);
    long typedBytes = 0;
    for (int i = 0; i < 50; i++) {
        sendKeys(fd, "x");
        typedBytes += drain(fd, 40, last);
    }
    r.bytesPerCharacter = typedBytes / 50.0;
    r.peakKilobytes = peakKilobytes(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fd);
    return r;
}

bool installed(const char *program)
{
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

void printRatio(const Result &velmar, const Result &other)
{
    if (!other.ran)
        return;
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    printf("velmar / %-5s  first screen %.2f x   bytes/page %.2f x   bytes/char %.2f x   memory %.2f x\n",
           other.name.c_str(), ratio(velmar.firstScreenMs, other.firstScreenMs),
           ratio(velmar.bytesPerPage, other.bytesPerPage),
           ratio(velmar.bytesPerCharacter, other.bytesPerCharacter),
           ratio(static_cast<double>(velmar.peakKilobytes), static_cast<double>(other.peakKilobytes)));
}

} // namespace

int main(int argc, char **argv)
{
    std::string velmar = argc > 1 ? argv[1] : "out/velmar";
    // The largest file the editor opens: a table of 5000 lines keeps one entry free,
    // so a file of exactly 5000 lines is "File too Long".
    int lines = argc > 2 ? atoi(argv[2]) : 4999;
    char dir[] = "/tmp/velmar-bench-open-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return 1;
    std::string file = std::string(dir) + "/big.txt";
    {
        // Every line different all along its length, so that a page down is a page of
        // new text and no editor can get away with sending a few changed digits.
        std::ofstream out(file);
        const char *words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                               "hotel", "india", "juliet", "kilo", "lima", "mike", "november"};
        unsigned seed = 12345;
        for (int i = 1; i <= lines; i++) {
            std::string text = std::to_string(i);
            while (text.size() < 78) {
                seed = seed * 1103515245u + 12345u;
                text += ' ';
                text += words[(seed >> 16) % 14];
            }
            text.resize(78);
            out << text << "\r\n";
        }
    }
    // The first burst ends when the program has been quiet for 300 ms; that quiet
    // time is not part of the first-screen time.
    std::vector<Result> results;
    results.push_back(measure("velmar", {velmar, file, "-ED"}, ""));
    results.push_back(installed("nano") ? measure("nano", {"nano", "--ignorercfiles", file}, "")
                                        : Result{"nano", false, 0, 0, 0, 0, 0});
    results.push_back(installed("vim") ? measure("vim", {"vim", "-u", "NONE", "-i", "NONE", "-N", file}, "i")
                                       : Result{"vim", false, 0, 0, 0, 0, 0});

    printf("%d lines of 78 characters, 80 x 25 pseudo-terminal\n", lines);
    printf("%-7s %14s %14s %12s %12s %12s\n", "editor", "first ms", "first bytes", "bytes/PgDn", "bytes/char",
           "peak KiB");
    for (const Result &r : results) {
        if (!r.ran) {
            printf("%-7s (not installed)\n", r.name.c_str());
            continue;
        }
        printf("%-7s %14.1f %14ld %12.1f %12.1f %12ld\n", r.name.c_str(), r.firstScreenMs, r.firstScreenBytes,
               r.bytesPerPage, r.bytesPerCharacter, r.peakKilobytes);
    }
    printRatio(results[0], results[1]);
    printRatio(results[0], results[2]);
    printf("goals: first screen <= 0.8 x nano, bytes per page <= 0.9 x nano, memory <= nano\n");
    std::string cleanup = std::string("rm -rf ") + dir;
    if (system(cleanup.c_str()) != 0)
        return 1;
    return 0;
}
