// process: the command search, command-line splitting and quoting, and starting a
// program or the command processor and waiting for it.
//
// The editor and the build utility start programs only through these calls, each
// started and waited for. Children inherit the environment and the standard
// handles; only this module starts processes (posix_spawn). Handing the terminal
// over to a child is the console's business (conRunProgram, conRunCommand).
#pragma once

#include <string>
#include <vector>

// Command search: with a directory part, only there; else the current directory, then
// each PATH entry; in each directory, for a name without extension, NAME.COM, NAME.EXE,
// then NAME, each matched case-insensitively against the directory's names and only
// executable regular files count. Returns the full path, empty when not found.
std::string procFindProgram(const std::string &name);
// The search for a tool that runs for the build utility: a name with a directory part
// as procFindProgram; otherwise each of `toolDirectories` as the command search looks
// (NAME.COM, NAME.EXE, NAME, in any case), then each PATH entry for those names in
// exactly their case. This system's own programs on PATH have names of their own in
// lower case (`link` makes hard links, `bc` is a calculator), which a search that
// ignores case would take for the tools (Link, BC) of the same names. An empty list
// gives the search of a program started by name here (PATH, exact names).
std::string procFindTool(const std::string &name, const std::vector<std::string> &toolDirectories);
// Splits a command line into argv by the conventional rules (blanks/tabs separate;
// double quotes group and are removed; 2n backslashes before a quote give n
// backslashes, 2n+1 give n and a literal quote; other backslashes literal).
std::vector<std::string> procSplitCommandLine(const std::string &line);
// Quotes one argument so that procSplitCommandLine gives it back unchanged as exactly
// one argument; returns it unchanged when it holds no blank, tab or double quote (and
// is not empty).
std::string procQuoteArgument(const std::string &argument);
// As procQuoteArgument, but always in double quotes, for a word that is quoted
// whatever it holds.
std::string procQuoteAlways(const std::string &argument);
// Quotes a text for /bin/sh (single quotes), so it is always one word, never expanded.
std::string procQuoteForShell(const std::string &text);
// How procStart starts a child: `stdinFd`, `stdoutFd` and `stderrFd` (each when >= 0,
// else the handle is inherited) become its handles 0, 1 and 2; with `ownGroup` it
// leads a process group of its own, so that it and everything it starts can be
// stopped together; with `toolDirectories` the program is found by procFindTool over
// them, else by the command search; with `foreground` its own group is also made the
// foreground group of the terminal on standard input before it runs.
struct ChildSetup {
    int stdinFd;
    int stdoutFd;
    bool ownGroup;
    int stderrFd = -1;
    const std::vector<std::string> *toolDirectories = nullptr;
    bool foreground = false;
};
// How a child ended.
struct ChildEnd {
    int status;     // the exit code; 128 + the signal number; -1 when it could not be started
    bool signalled; // a signal ended it
};

// Joins program and arguments with one blank, splits that by the rules into argv,
// finds the program by the command search and starts it (posix_spawn, environment and
// the other handles inherited) without waiting. Returns the child's process id; -1
// when it cannot be found or started (then "NAME: program not found" goes to standard
// error). A program name holding blanks is kept as one word.
int procStart(const std::string &program, const std::string &arguments, const ChildSetup &setup);
// As procStart, but the program runs in place of this process (its handles, group and
// signal state as they are; only `toolDirectories` of the setup counts), for a program
// whose whole work is to start another. Returns only when it cannot be found or
// started: -1, with "NAME: program not found" on standard error.
int procReplace(const std::string &program, const std::string &arguments, const ChildSetup &setup);
// Waits for a child of procStart and tells how it ended.
ChildEnd procWait(int child);
// procStart with the handles inherited (`stdoutFd` as handle 1 when >= 0), then
// procWait; the status.
int procRunAndWait(const std::string &program, const std::string &arguments, int stdoutFd);
// Sends `signal` to a child of procStart; for a signal handler too.
void procSignal(int child, int signal);
// For a signal handler (allocates nothing): when a child started with ownGroup is
// running, passes `signal` on to its process group, waits for the child at most
// `graceMs`, then kills what is left of the group (SIGKILL: everything when the child
// is still running, else what it left behind) and waits for the child. Afterwards no
// such child and nothing of its group is running.
void procStopGroupChild(int signal, int graceMs);
// Ends this process by `signal` when the process that started it ends (at once when
// that has already happened since this process started), so that nothing of a run
// outlives the program that runs it, however that program ended.
void procEndWithParent(int signal);
// The command processor: COMSPEC if set, else SHELL, else "/bin/sh", given "-c" and
// the line; result as procRunAndWait. A COMSPEC or SHELL that cannot be found gives
// way to the next choice.
int procRunCommand(const std::string &commandLine, int stdoutFd);
// procRunAndWait and procRunCommand for a child that has the terminal to itself: it
// leads a process group of its own that is the terminal's foreground group until it
// ends, so the keys that raise signals there (Ctrl+C, Ctrl+\, Ctrl+Z) reach it alone,
// never the program that started it nor a script that started that one. When Ctrl+Z
// stops it, the caller's own group stops as well, as the key would have stopped it,
// and the child goes on, with the terminal, once that group is continued. Where the
// caller's group is not the foreground of a terminal on standard input, the child
// runs as procRunAndWait and procRunCommand run it.
int procRunOnTerminal(const std::string &program, const std::string &arguments);
int procRunCommandOnTerminal(const std::string &commandLine);
// As procRunCommand, with `stdinFd` (when >= 0) as the child's handle 0 and
// `stderrFd` (when >= 0) as its handle 2 too, for commands that read what the caller
// has prepared (a print command reading the text).
int procRunCommandWithInput(const std::string &commandLine, int stdinFd, int stdoutFd, int stderrFd = -1);
// The shell for an interactive shell: SHELL, else "/bin/sh".
std::string procShellPath();
// Makes a pipe for a child's output, both ends closed in any program started later
// (a child gets the write end only as one of its standard handles); false when it
// cannot be made.
bool procOpenPipe(int &readEnd, int &writeEnd);
// Opens /dev/null on each of the standard handles 0, 1 and 2 that is closed, so that
// no file opened later takes the place of one (and children find all three open).
void procOpenStandardHandles();
