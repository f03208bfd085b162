// tmuxharness: drives a real program in a real terminal for end-to-end tests.
#include "tests/e2e/tmuxharness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include "platform/process.h"
#include "tests/support/scratchdir.h"

const char *const shellMarker = "SHELL-SCREEN-BEFORE";

namespace {

std::string runCapture(const std::string &command)
{
    int status;
    return runShellCapture(command, status);
}

// Runs a shell command; true when it succeeded.
bool runQuiet(const std::string &command)
{
    return system(command.c_str()) == 0;
}

std::string tmux(const TmuxSession &session)
{
    return "tmux -L " + session.socket + " ";
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A file of the process under /proc ("stat", "io", ...), "" once the process has
// ended. Read with stdio: the process may end between the open and the read, and a
// stream would then throw.
std::string procFile(int pid, const char *name)
{
    return readFileBytes("/proc/" + std::to_string(pid) + "/" + name);
}

// The fields of /proc/PID/stat after the command name (which may hold blanks and
// parentheses), starting with the state; "" once the process has ended.
std::string statAfterName(int pid)
{
    std::string content = procFile(pid, "stat");
    size_t close = content.rfind(')');
    if (close == std::string::npos || close + 2 > content.size())
        return "";
    return content.substr(close + 2);
}

int parentOf(int pid)
{
    std::istringstream rest(statAfterName(pid));
    std::string state;
    int ppid = 0;
    rest >> state >> ppid;
    return ppid;
}

std::string commandName(int pid)
{
    std::string name = procFile(pid, "comm");
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// The bytes the process has read so far (all its reads), -1 once it has ended.
long long bytesReadBy(int pid)
{
    std::string state = statAfterName(pid);
    if (state.empty() || state[0] == 'Z')
        return -1;
    std::istringstream io(procFile(pid, "io"));
    std::string name;
    long long value;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return -1;
}

// Bytes typed at the terminal that no program has read yet; -1 when unknown.
int inputWaiting(const std::string &tty)
{
    int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    int waiting = -1;
    if (ioctl(fd, FIONREAD, &waiting) != 0)
        waiting = -1;
    ::close(fd);
    return waiting;
}

} // namespace

bool tmuxStart(TmuxSession &session, const std::string &command,
               const std::vector<std::string> &environment, const std::string &cwd, int columns, int rows)
{
    session.columns = columns;
    session.rows = rows;
    session.workDir = makeTestDirectory("velmar-e2e");
    if (session.workDir.empty())
        return false;
    session.socket = "velmar-e2e-" + std::to_string(getpid()) + "-" + session.workDir.substr(16);
    std::string exitFile = session.workDir + "/exit-code";
    // The wrapper shell survives the Ctrl+C and Ctrl+\\ that tests type at the program.
    std::string wrapper = "trap : INT QUIT; printf '%s\\n' " + std::string(shellMarker) + "; " + command +
                          "; echo $? > " + procQuoteForShell(exitFile + ".tmp") + "; mv " +
                          procQuoteForShell(exitFile + ".tmp") + " " + procQuoteForShell(exitFile) +
                          "; exec sleep 600";
    std::string line = tmux(session) + "-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
                       std::to_string(rows) + " -s e2e";
    line += " -c " + procQuoteForShell(cwd.empty() ? session.workDir : cwd);
    // The session's own temporary directory: nothing a program keeps there (a recovery
    // file of a file whose directory went first) outlives the test.
    line += " -e " + procQuoteForShell("TMP=" + session.workDir);
    for (const std::string &setting : environment)
        line += " -e " + procQuoteForShell(setting);
    line += " " + procQuoteForShell("sh -c " + procQuoteForShell(wrapper));
    session.running = runQuiet(line);
    if (session.running) {
        session.socketPath = tmuxQuery(session, "#{socket_path}");
        // A window that follows no client keeps exactly the size it was made with.
        runQuiet(tmux(session) + "set-option -g window-size manual >/dev/null 2>&1");
    }
    return session.running;
}

void tmuxSendKeys(TmuxSession &session, const std::string &keys, bool literal)
{
    std::string line = tmux(session) + "send-keys -t e2e " + (literal ? "-l " + procQuoteForShell(keys) : keys);
    runQuiet(line);
}

std::string tmuxCapture(TmuxSession &session, bool withColours)
{
    return runCapture(tmux(session) + "capture-pane -p " + (withColours ? "-e " : "") + "-t e2e");
}

std::string tmuxQuery(TmuxSession &session, const std::string &format)
{
    std::string value = runCapture(tmux(session) + "display-message -p -t e2e " + procQuoteForShell(format));
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

bool tmuxWaitFor(TmuxSession &session, const std::string &text, int timeoutMs)
{
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        if (tmuxCapture(session).find(text) != std::string::npos)
            return true;
        sleepMs(50);
    }
    return false;
}

bool tmuxWaitForRow(TmuxSession &session, int row, const std::string &text, int timeoutMs)
{
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        std::string line = tmuxRow(session, row).substr(0, static_cast<size_t>(session.columns - 1));
        if (line.substr(0, line.find_last_not_of(' ') + 1) == text)
            return true;
        sleepMs(50);
    }
    return false;
}

int tmuxWaitExit(TmuxSession &session, int timeoutMs)
{
    std::string exitFile = session.workDir + "/exit-code";
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        std::istringstream in(readFileBytes(exitFile));
        int code;
        if (in >> code)
            return code;
        sleepMs(50);
    }
    return -1;
}

int tmuxProgramPid(TmuxSession &session, const std::string &programName)
{
    int shellPid = atoi(tmuxQuery(session, "#{pane_pid}").c_str());
    DIR *proc = opendir("/proc");
    if (proc == nullptr)
        return 0;
    int found = 0;
    while (dirent *entry = readdir(proc)) {
        int pid = atoi(entry->d_name);
        if (pid > 0 && parentOf(pid) == shellPid && commandName(pid) == programName) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

int tmuxDescendantPid(TmuxSession &session, const std::string &programName)
{
    int shellPid = atoi(tmuxQuery(session, "#{pane_pid}").c_str());
    DIR *proc = opendir("/proc");
    if (proc == nullptr)
        return 0;
    int found = 0;
    while (dirent *entry = readdir(proc)) {
        int pid = atoi(entry->d_name);
        if (pid <= 0 || commandName(pid) != programName)
            continue;
        int ancestor = parentOf(pid);
        for (int depth = 0; ancestor > 1 && ancestor != shellPid && depth < 16; depth++)
            ancestor = parentOf(ancestor);
        if (ancestor == shellPid) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

bool tmuxProgramRunning(int pid)
{
    return bytesReadBy(pid) >= 0;
}

bool tmuxSendKeysRead(TmuxSession &session, int pid, const std::string &keys, int timeoutMs)
{
    std::string tty = tmuxQuery(session, "#{pane_tty}");
    // First the program must read nothing for a while (start-up reads files), so that
    // what it reads next is the keys.
    long long before = bytesReadBy(pid);
    for (int quiet = 0, waited = 0; quiet < 100; quiet += 10, waited += 10) {
        sleepMs(10);
        long long now = bytesReadBy(pid);
        if (now < 0 || waited > timeoutMs)
            return false;
        if (now != before)
            quiet = 0;
        before = now;
    }
    tmuxSendKeys(session, keys);
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        long long now = bytesReadBy(pid);
        if (now < 0)
            return false;
        if (now > before && inputWaiting(tty) == 0) {
            sleepMs(150); // time to act on the keys, or to end
            return tmuxProgramRunning(pid);
        }
        sleepMs(10);
    }
    return false;
}

void tmuxResize(TmuxSession &session, int columns, int rows)
{
    runQuiet(tmux(session) + "resize-window -t e2e -x " + std::to_string(columns) + " -y " +
             std::to_string(rows));
    session.columns = columns;
    session.rows = rows;
}

void tmuxStop(TmuxSession &session)
{
    if (session.running)
        runQuiet(tmux(session) + "kill-server >/dev/null 2>&1");
    // The server leaves its socket file behind.
    if (!session.socketPath.empty())
        unlink(session.socketPath.c_str());
    session.socketPath.clear();
    session.running = false;
    removeTestDirectory(session.workDir);
}

std::string tmuxRow(TmuxSession &session, int row)
{
    std::istringstream rows(tmuxCapture(session));
    std::string line;
    for (int i = 0; i < row; i++)
        std::getline(rows, line);
    return line;
}

std::string runShellCapture(const std::string &command, int &status)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int end = pclose(pipe);
    status = WIFEXITED(end) ? WEXITSTATUS(end) : -1;
    return output;
}

std::string waitForFileBytes(const std::string &path, const std::string &expected, int timeoutMs)
{
    std::string bytes = readFileBytes(path);
    for (int waited = 0; bytes != expected && waited < timeoutMs; waited += 20) {
        usleep(20000);
        bytes = readFileBytes(path);
    }
    return bytes;
}

