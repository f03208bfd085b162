// ptysession: runs a program on a bare pseudo-terminal for the end-to-end tests.
#include "tests/e2e/ptysession.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so setting the system time can't shorten or stretch a timeout.
int millisecondsSince(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// readNothing means that trying again may help, as after a timeout or an interrupted call;
// readClosed means no more output will come.
enum ReadResult { readGot, readNothing, readClosed };

// Reads what is there within waitMs. readClosed once the program has ended and its
// output is all read (the terminal reports EIO at once then, so no wait can help).
ReadResult readSome(PtySession &session, int waitMs)
{
    if (session.fd < 0)
        return readClosed;
    pollfd p{session.fd, POLLIN, 0};
    int ready = poll(&p, 1, waitMs);
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return readNothing;
    char buffer[8192];
    ssize_t n = read(session.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return readNothing;
    if (n <= 0)
        return readClosed;
    session.output.append(buffer, static_cast<size_t>(n));
    return readGot;
}

// In the child: the new terminal becomes the controlling terminal and the standard handles.
void becomeTerminalChild(const char *slaveName, const std::vector<std::string> &argv,
                         const std::vector<std::string> &environment, const std::string &cwd, bool ignoreHangUp)
{
    // Only a session leader without a controlling terminal can take one, so setsid has to come
    // before TIOCSCTTY.
    setsid();
    int slave = open(slaveName, O_RDWR);
    if (slave < 0)
        _exit(126);
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    // If open returned 0, 1 or 2, the slave is itself a standard handle and must stay open.
    if (slave > 2)
        close(slave);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0)
        _exit(126);
    setenv("TERM", "xterm-256color", 1);
    // putenv keeps the pointer it is given, hence the copy that is never freed. These settings
    // come after TERM, so an entry "TERM=..." replaces the default.
    for (const std::string &setting : environment)
        putenv(strdup(setting.c_str()));
    // An ignored signal stays ignored across execvp, so the program starts with SIGHUP ignored.
    if (ignoreHangUp)
        signal(SIGHUP, SIG_IGN);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails: 127 marks a program that couldn't be run, 126 a failed
    // set-up.
    _exit(127);
}

} // namespace

// True means that the child was forked, not that the program runs: a failed exec shows only later,
// as the exit code in session.status.
bool ptyStart(PtySession &session, const std::vector<std::string> &argv, int rows, int columns,
              const std::vector<std::string> &environment, const std::string &cwd, bool ignoreHangUp)
{
    // Overwrites the old pid and descriptor without releasing them, so a session in use must go
    // through ptyStop first.
    session = PtySession{0, -1, "", false, 0};
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            close(master);
        return false;
    }
    std::string slaveName = ptsname(master);
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    // Set before the fork, so the program finds the right size at its first query.
    ioctl(master, TIOCSWINSZ, &size);
    pid_t pid = fork();
    if (pid < 0) {
        close(master);
        return false;
    }
    if (pid == 0) {
        // The parent must hold the only master descriptor, or closing it in ptyHangUp wouldn't
        // hang up the terminal.
        close(master);
        becomeTerminalChild(slaveName.c_str(), argv, environment, cwd, ignoreHangUp);
    }
    session.pid = pid;
    session.fd = master;
    return true;
}

void ptySend(PtySession &session, const std::string &bytes)
{
    if (session.fd < 0)
        return;
    ssize_t ignored = write(session.fd, bytes.data(), bytes.size());
    (void)ignored;
}

bool ptyWaitFor(PtySession &session, const std::string &text, size_t from, int timeoutMs)
{
    Clock::time_point start = Clock::now();
    for (;;) {
        // Searched before the time is checked, so text already read is found even with a timeout
        // of 0, and the last output before readClosed is searched too. `from` lets a caller skip
        // what was drawn earlier.
        if (session.output.size() >= from && session.output.find(text, from) != std::string::npos)
            return true;
        int left = timeoutMs - millisecondsSince(start);
        if (left <= 0 || readSome(session, left < 50 ? left : 50) == readClosed)
            return false;
    }
}

// quietMs is the length of silence wanted, not a total limit: each piece of output starts the wait
// anew.
void ptyWaitQuiet(PtySession &session, int quietMs)
{
    while (readSome(session, quietMs) == readGot) {
    }
}

void ptyResize(PtySession &session, int rows, int columns)
{
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    // The kernel sends SIGWINCH to the terminal's foreground process group when the size changes.
    ioctl(session.fd, TIOCSWINSZ, &size);
}

void ptyHangUp(PtySession &session)
{
    if (session.fd >= 0)
        close(session.fd);
    // With -1 here, later sends do nothing, reads report readClosed and a second hang-up closes
    // nothing.
    session.fd = -1;
}

bool ptyWaitEnd(PtySession &session, int timeoutMs)
{
    Clock::time_point start = Clock::now();
    while (!session.ended) {
        // Output is read meanwhile, so that a program writing a lot never blocks.
        readSome(session, 0);
        pid_t done = waitpid(session.pid, &session.status, WNOHANG);
        if (done == session.pid) {
            session.ended = true;
            break;
        }
        // On a timeout the program is left running; ptyStop can still end it.
        if (millisecondsSince(start) > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void ptyStop(PtySession &session)
{
    // A pid of 0 would make kill signal the test's own process group, and a pid already waited for
    // may belong to another process.
    if (session.pid > 0 && !session.ended) {
        kill(session.pid, SIGKILL);
        waitpid(session.pid, &session.status, 0);
        session.ended = true;
    }
    ptyHangUp(session);
}

// Counts without overlap: "aa" occurs once in "aaa". `part` must not be empty, since the search
// would then never move on.
int occurrences(const std::string &text, const std::string &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        count++;
    return count;
}
