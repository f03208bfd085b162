// process: the command search, command-line splitting and quoting, and starting a
// program or the command processor and waiting for it. The only module that starts
// processes.
#include "platform/process.h"

#include "platform/files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// ---- command search --------------------------------------------------------------

// True when the last path component has an extension (a dot after its first character).
static bool hasExtension(const std::string &base)
{
    size_t dot = base.rfind('.');
    return dot != std::string::npos && dot > 0;
}

static bool isExecutableFile(const std::string &path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// True when `entry`, matching the same candidate as `found`, should replace it: the
// name of exactly the candidate's case wins, else the lowest in byte order (so the
// choice does not depend on the order of the directory).
static bool preferredName(const char *entry, const std::string &found, const std::string &candidate)
{
    if (found == candidate)
        return false;
    return candidate == entry || strcmp(entry, found.c_str()) < 0;
}

// Looks for the candidates in one directory; the earliest candidate wins.
static std::string searchDirectory(const std::string &directory, const std::string &base)
{
    std::vector<std::string> candidates;
    if (!hasExtension(base)) {
        candidates.push_back(base + ".COM");
        candidates.push_back(base + ".EXE");
    }
    candidates.push_back(base);
    std::string openName = directory.empty() ? std::string(".") : directory;
    DIR *stream = opendir(openName.c_str());
    if (stream == nullptr)
        return "";
    size_t best = candidates.size();
    std::string found;
    while (struct dirent *entry = readdir(stream)) {
        size_t k = 0;
        while (k < candidates.size() && strcasecmp(entry->d_name, candidates[k].c_str()) != 0)
            k++;
        if (k > best || k == candidates.size())
            continue;
        if (k == best && !preferredName(entry->d_name, found, candidates[k]))
            continue;
        if (isExecutableFile(fileJoinPath(openName, entry->d_name))) {
            best = k;
            found = entry->d_name;
        }
    }
    closedir(stream);
    if (found.empty())
        return "";
    return directory.empty() ? found : fileJoinPath(directory, found);
}

std::string procFindProgram(const std::string &name)
{
    if (name.empty())
        return "";
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        std::string base = name.substr(slash + 1);
        if (base.empty())
            return "";
        return searchDirectory(name.substr(0, slash + 1), base);
    }
    std::string found = searchDirectory(dirCurrent(), name);
    if (!found.empty())
        return found;
    for (const std::string &directory : filePathDirectories()) {
        found = searchDirectory(directory, name);
        if (!found.empty())
            return found;
    }
    return "";
}

// ---- command lines -------------------------------------------------------------

std::vector<std::string> procSplitCommandLine(const std::string &line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            i++;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            size_t count = 0;
            while (i < line.size() && line[i] == '\\') {
                count++;
                i++;
            }
            if (i < line.size() && line[i] == '"') {
                word.append(count / 2, '\\');
                if (count % 2 == 1) {
                    word += '"';
                    i++;
                }
            } else {
                word.append(count, '\\');
            }
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else
            word += c;
        i++;
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::string procQuoteArgument(const std::string &argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    return procQuoteAlways(argument);
}

std::string procQuoteAlways(const std::string &argument)
{
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            backslashes++;
            continue;
        }
        if (c == '"')
            quoted.append(backslashes * 2 + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

std::string procQuoteForShell(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

// ---- starting and waiting ------------------------------------------------------------

// The child started with ownGroup that has not been waited for, 0 when none: the one
// procStopGroupChild stops. Written with every signal blocked, so a handler never
// misses a child that has just been started.
static volatile sig_atomic_t groupChild = 0;

// The handles and signal state of a child: the setup's handles 0 and 1, its own
// process group when asked, caught signals back to their default action, an empty
// signal mask.
static void prepareChild(posix_spawn_file_actions_t &actions, posix_spawnattr_t &attributes,
                         const ChildSetup &setup)
{
    posix_spawn_file_actions_init(&actions);
    if (setup.stdinFd >= 0 && setup.stdinFd != STDIN_FILENO)
        posix_spawn_file_actions_adddup2(&actions, setup.stdinFd, STDIN_FILENO);
    if (setup.stdoutFd >= 0 && setup.stdoutFd != STDOUT_FILENO)
        posix_spawn_file_actions_adddup2(&actions, setup.stdoutFd, STDOUT_FILENO);

    posix_spawnattr_init(&attributes);
    static const int resetSignals[] = {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGCHLD,
                                       SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGALRM};
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : resetSignals)
        sigaddset(&defaults, sig);
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &emptyMask);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (setup.ownGroup) {
        posix_spawnattr_setpgroup(&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);
}

// How a wait status ended a child.
static ChildEnd endOf(int status)
{
    if (WIFEXITED(status))
        return ChildEnd {WEXITSTATUS(status), false};
    if (WIFSIGNALED(status))
        return ChildEnd {128 + WTERMSIG(status), true};
    return ChildEnd {-1, false};
}

// Starts `path` with `arguments` as its argv; the child's id, -1 when it cannot be
// started. A child of its own group is recorded as groupChild before any signal
// handler can run.
static int spawnChild(const std::string &path, const std::vector<std::string> &arguments,
                      const ChildSetup &setup)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    prepareChild(actions, attributes, setup);
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    pid_t child = 0;
    int failed = posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), environ);
    if (failed == 0 && setup.ownGroup)
        groupChild = child;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return failed != 0 ? -1 : child;
}

static void reportNotFound(const std::string &name)
{
    fprintf(stderr, "%s: program not found\n", name.c_str());
    fflush(stderr);
}

int procStart(const std::string &program, const std::string &arguments, const ChildSetup &setup)
{
    std::string line = procQuoteArgument(program);
    if (!arguments.empty())
        line += " " + arguments;
    std::vector<std::string> argv = procSplitCommandLine(line);
    if (argv.empty()) {
        reportNotFound(program);
        return -1;
    }
    std::string path = procFindProgram(argv[0]);
    int child = path.empty() ? -1 : spawnChild(path, argv, setup);
    if (child < 0)
        reportNotFound(argv[0]);
    return child;
}

ChildEnd procWait(int child)
{
    if (child <= 0)
        return ChildEnd {-1, false};
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (groupChild == child)
        groupChild = 0;
    return waited < 0 ? ChildEnd {-1, false} : endOf(status);
}

int procRunAndWait(const std::string &program, const std::string &arguments, int stdoutFd)
{
    return procWait(procStart(program, arguments, ChildSetup {-1, stdoutFd, false})).status;
}

void procSignal(int child, int signal)
{
    if (child > 0)
        kill(child == groupChild ? -child : child, signal);
}

// True when the child has ended (and is reaped) or is no child of ours.
static bool childReaped(pid_t child, int options)
{
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child, &status, options)) < 0 && errno == EINTR) {
    }
    return waited != 0;
}

void procStopGroupChild(int signal, int graceMs)
{
    pid_t child = groupChild;
    if (child <= 0)
        return;
    kill(-child, signal);
    const struct timespec step = {0, 10 * 1000000L};
    bool ended = childReaped(child, WNOHANG);
    for (int waited = 0; !ended && waited < graceMs; waited += 10) {
        nanosleep(&step, nullptr);
        ended = childReaped(child, WNOHANG);
    }
    if (!ended) {
        kill(-child, SIGKILL);
        childReaped(child, 0);
    }
    groupChild = 0;
}

// The command processor's full path: COMSPEC, else SHELL, else /bin/sh, each only when
// it can be found.
static std::string processorPath()
{
    static const char *const variables[] = {"COMSPEC", "SHELL"};
    for (const char *variable : variables) {
        const char *value = getenv(variable);
        if (value == nullptr || value[0] == '\0')
            continue;
        std::string path = procFindProgram(value);
        if (!path.empty())
            return path;
    }
    return "/bin/sh";
}

int procRunCommandWithInput(const std::string &commandLine, int stdinFd, int stdoutFd)
{
    std::string processor = processorPath();
    std::vector<std::string> argv = {processor, "-c", commandLine};
    int child = spawnChild(processor, argv, ChildSetup {stdinFd, stdoutFd, false});
    if (child < 0)
        reportNotFound(processor);
    return procWait(child).status;
}

int procRunCommand(const std::string &commandLine, int stdoutFd)
{
    return procRunCommandWithInput(commandLine, -1, stdoutFd);
}

std::string procShellPath()
{
    const char *shell = getenv("SHELL");
    if (shell != nullptr && shell[0] != '\0')
        return shell;
    return "/bin/sh";
}

void procOpenStandardHandles()
{
    for (int handle = STDIN_FILENO; handle <= STDERR_FILENO; handle++) {
        if (fcntl(handle, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free handle is this one, since those below it are open.
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != handle) {
            dup2(opened, handle);
            close(opened);
        }
    }
}
