// process: the command search, command-line splitting and quoting, and starting a
// program or the command processor and waiting for it. The only module that starts
// processes.
#include "platform/process.h"

#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// ---- command search --------------------------------------------------------------
//
// A search looks into every directory before the one that holds the program, and a
// match that ignores case needs a directory's names; reading whole directories for
// every tool cost a build more than the tools did. So each directory's names are read
// once and kept as a sorted table of hashes of their lower-cased forms: a candidate
// whose hash is missing is not there. Every search checks a table against the
// directory's identity and modification time and reads the directory again when it
// changed. A directory modified in the last seconds may change again within the same
// tick of its file system's clock, unseen, so its table serves only the one search.

// The names of one directory, as the command search keeps them.
struct DirectoryNames {
    std::string path;             // as searched
    dev_t device;
    ino_t inode;
    struct timespec modified;     // the directory's modification time when it was read
    bool settled;                 // modified well before it was read: the table holds
                                  // until the modification time changes
    std::vector<uint64_t> hashes; // foldedHash of every name, sorted
};

// The directories searched in this run.
static std::vector<DirectoryNames> directoryTables;
// How long ago a directory must have been modified for its table to be kept: more than
// the coarsest file-system clock tick (two seconds).
static const int settledSeconds = 3;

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

// A hash of the name with ASCII letters lower-cased (FNV-1a), so that the names that
// match without regard to case have the same one.
static uint64_t foldedHash(const std::string &name)
{
    uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(tolower(static_cast<unsigned char>(c)));
        hash *= 1099511628211ull;
    }
    return hash;
}

static bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads the names of the directory into `table`; false when it cannot be read.
static bool readTable(DirectoryNames &table, const std::string &path, const struct stat &status)
{
    std::vector<std::string> names;
    if (!dirReadNames(path, names))
        return false;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    table.path = path;
    table.device = status.st_dev;
    table.inode = status.st_ino;
    table.modified = status.st_mtim;
    table.settled = status.st_mtim.tv_sec + settledSeconds < now.tv_sec;
    table.hashes.clear();
    for (const std::string &name : names)
        table.hashes.push_back(foldedHash(name));
    std::sort(table.hashes.begin(), table.hashes.end());
    return true;
}

// The name table of a directory, read again when it is not known to hold; null when
// the directory cannot be read. Valid until the next call.
static const DirectoryNames *directoryTable(const std::string &path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return nullptr;
    size_t known = 0;
    while (known < directoryTables.size() && directoryTables[known].path != path)
        known++;
    if (known == directoryTables.size())
        directoryTables.push_back(DirectoryNames {});
    DirectoryNames &table = directoryTables[known];
    if (table.settled && table.device == status.st_dev && table.inode == status.st_ino &&
        sameTime(table.modified, status.st_mtim))
        return &table;
    if (!readTable(table, path, status)) {
        directoryTables.erase(directoryTables.begin() + static_cast<long>(known));
        return nullptr;
    }
    return &table;
}

// The entry of the directory matching `candidate` without regard to case that is an
// executable file: the name of exactly the candidate's case wins, else the lowest in
// byte order (so the choice does not depend on the order of the directory). "" when
// none is.
static std::string executableMatch(const std::string &directory, const std::string &candidate)
{
    if (isExecutableFile(fileJoinPath(directory, candidate)))
        return candidate;
    std::vector<std::string> names;
    dirReadNames(directory, names);
    std::string found;
    for (const std::string &name : names) {
        if (strcasecmp(name.c_str(), candidate.c_str()) != 0 || (!found.empty() && name >= found))
            continue;
        if (isExecutableFile(fileJoinPath(directory, name)))
            found = name;
    }
    return found;
}

// The names a program name stands for, in the order they are tried: for a name
// without extension NAME.COM, NAME.EXE, then NAME.
static std::vector<std::string> programCandidates(const std::string &base)
{
    std::vector<std::string> candidates;
    if (!hasExtension(base)) {
        candidates.push_back(base + ".COM");
        candidates.push_back(base + ".EXE");
    }
    candidates.push_back(base);
    return candidates;
}

// Looks for the candidates in one directory; the earliest candidate wins.
static std::string searchDirectory(const std::string &directory, const std::string &base)
{
    std::vector<std::string> candidates = programCandidates(base);
    std::string openName = directory.empty() ? std::string(".") : directory;
    const DirectoryNames *table = directoryTable(openName);
    if (table == nullptr)
        return "";
    for (const std::string &candidate : candidates) {
        if (!std::binary_search(table->hashes.begin(), table->hashes.end(), foldedHash(candidate)))
            continue;
        std::string found = executableMatch(openName, candidate);
        if (!found.empty())
            return directory.empty() ? found : fileJoinPath(directory, found);
    }
    return "";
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

// Looks for the candidates in one directory by their exact names.
static std::string searchDirectoryExactly(const std::string &directory, const std::string &base)
{
    for (const std::string &candidate : programCandidates(base)) {
        std::string path = fileJoinPath(directory, candidate);
        if (isExecutableFile(path))
            return path;
    }
    return "";
}

std::string procFindTool(const std::string &name, const std::vector<std::string> &toolDirectories)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return procFindProgram(name);
    for (const std::string &directory : toolDirectories) {
        std::string found = searchDirectory(directory, name);
        if (!found.empty())
            return found;
    }
    for (const std::string &directory : filePathDirectories()) {
        std::string found = searchDirectoryExactly(directory, name);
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

// The handles and signal state of a child: the setup's handles 0, 1 and 2, its own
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
    if (setup.stderrFd >= 0 && setup.stderrFd != STDERR_FILENO)
        posix_spawn_file_actions_adddup2(&actions, setup.stderrFd, STDERR_FILENO);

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
    if (setup.foreground)
        posix_spawn_file_actions_addtcsetpgrp_np(&actions, STDIN_FILENO);
    if (setup.ownGroup || setup.foreground) {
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
    std::string path = setup.toolDirectories != nullptr ? procFindTool(argv[0], *setup.toolDirectories)
                                                        : procFindProgram(argv[0]);
    int child = path.empty() ? -1 : spawnChild(path, argv, setup);
    if (child < 0)
        reportNotFound(argv[0]);
    return child;
}

int procReplace(const std::string &program, const std::string &arguments, const ChildSetup &setup)
{
    std::string line = procQuoteArgument(program);
    if (!arguments.empty())
        line += " " + arguments;
    std::vector<std::string> words = procSplitCommandLine(line);
    std::string path;
    if (!words.empty())
        path = setup.toolDirectories != nullptr ? procFindTool(words[0], *setup.toolDirectories)
                                                : procFindProgram(words[0]);
    if (!path.empty()) {
        std::vector<char *> argv;
        for (const std::string &word : words)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);
        fflush(nullptr);
        execv(path.c_str(), argv.data());
    }
    reportNotFound(words.empty() ? program : words[0]);
    return -1;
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
        kill(child, signal);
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

// True when the child has ended; it is left unreaped (WNOWAIT), so its process id, and
// with it the id of the group it leads, cannot be taken by another process meanwhile.
// Also true when it is no child of ours.
static bool childEnded(pid_t child)
{
    siginfo_t info {};
    int result;
    while ((result = waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT)) < 0 &&
           errno == EINTR) {
    }
    return result < 0 || info.si_pid == child;
}

void procStopGroupChild(int signal, int graceMs)
{
    pid_t child = groupChild;
    if (child <= 0)
        return;
    kill(-child, signal);
    const struct timespec step = {0, 10 * 1000000L};
    bool ended = childEnded(child);
    for (int waited = 0; !ended && waited < graceMs; waited += 10) {
        nanosleep(&step, nullptr);
        ended = childEnded(child);
    }
    // What is left of the group is killed: all of it when the child did not end in
    // time, else what the child left behind (a process of its own that ignores the
    // signal, as a shell's background job ignores SIGINT). The unreaped child still
    // holds the group's id, so the signal reaches no other group.
    kill(-child, SIGKILL);
    childReaped(child, 0);
    groupChild = 0;
}

void procEndWithParent(int signal)
{
    pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, signal);
    // A parent that ended before the request was made sends nothing.
    if (getppid() != parent)
        raise(signal);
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

int procRunCommandWithInput(const std::string &commandLine, int stdinFd, int stdoutFd, int stderrFd)
{
    std::string processor = processorPath();
    std::vector<std::string> argv = {processor, "-c", commandLine};
    int child = spawnChild(processor, argv, ChildSetup {stdinFd, stdoutFd, false, stderrFd});
    if (child < 0)
        reportNotFound(processor);
    return procWait(child).status;
}

int procRunCommand(const std::string &commandLine, int stdoutFd)
{
    return procRunCommandWithInput(commandLine, -1, stdoutFd);
}

// ---- children on the terminal ----------------------------------------------------

// Makes group the foreground group of the terminal on standard input. A process
// outside the foreground group that does so is sent SIGTTOU, which is held back here.
static void setForegroundGroup(pid_t group)
{
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    tcsetpgrp(STDIN_FILENO, group);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// True when this process's group is the foreground group of a terminal on standard
// input, the only case where a child can be given the terminal and get it back.
static bool holdsForeground()
{
    return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Waits for a child that holds the terminal's foreground; the terminal comes back to
// this process's group when it ends. A stop (Ctrl+Z) stops this process's group in
// turn; once continued, the child gets the terminal back and goes on.
static ChildEnd waitOnTerminal(pid_t child)
{
    if (child <= 0)
        return ChildEnd {-1, false};
    int status = 0;
    for (;;) {
        pid_t waited = waitpid(child, &status, WUNTRACED);
        if (waited < 0 && errno == EINTR)
            continue;
        if (waited > 0 && WIFSTOPPED(status)) {
            setForegroundGroup(getpgrp());
            kill(0, SIGTSTP);
            setForegroundGroup(child);
            kill(-child, SIGCONT);
            continue;
        }
        break;
    }
    if (groupChild == child)
        groupChild = 0;
    setForegroundGroup(getpgrp());
    return endOf(status);
}

int procRunOnTerminal(const std::string &program, const std::string &arguments)
{
    if (!holdsForeground())
        return procRunAndWait(program, arguments, -1);
    ChildSetup setup {-1, -1, true};
    setup.foreground = true;
    return waitOnTerminal(procStart(program, arguments, setup)).status;
}

int procRunCommandOnTerminal(const std::string &commandLine)
{
    if (!holdsForeground())
        return procRunCommand(commandLine, -1);
    std::string processor = processorPath();
    std::vector<std::string> argv = {processor, "-c", commandLine};
    ChildSetup setup {-1, -1, true};
    setup.foreground = true;
    int child = spawnChild(processor, argv, setup);
    if (child < 0)
        reportNotFound(processor);
    return waitOnTerminal(child).status;
}

std::string procShellPath()
{
    const char *shell = getenv("SHELL");
    if (shell != nullptr && shell[0] != '\0')
        return shell;
    return "/bin/sh";
}

bool procOpenPipe(int &readEnd, int &writeEnd)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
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
