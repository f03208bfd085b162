// tmuxharness: drives a real program in a real terminal for end-to-end tests. Each
// session runs in a detached tmux server of its own (a private socket), exactly
// 80 x 25 unless it is started at another size, inside a small shell wrapper that
// prints a marker before the program and records the program's exit code after it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/scratchdir.h"

struct TmuxSession {
    std::string socket;     // private tmux socket name
    std::string socketPath; // its file (under /tmp/tmux-UID/), removed by tmuxStop
    std::string workDir;    // scratch directory of the session (exit code, files)
    bool running;           // the tmux server was started
    int columns = 80;       // the window's size, as started or last resized
    int rows = 25;
};

// The marker the wrapper prints on the shell's screen before the program starts.
extern const char *const shellMarker;

// Starts `command` (a shell command line) in a new session of `columns` x `rows`
// (80 x 25 unless given), with the extra environment settings ("NAME=value") and in
// the directory `cwd` (workDir when empty).
bool tmuxStart(TmuxSession &session, const std::string &command,
               const std::vector<std::string> &environment = {}, const std::string &cwd = "", int columns = 80,
               int rows = 25);
// Sends tmux key names (e.g. "Escape", "F1", "C-c") or, with literal, text as typed.
void tmuxSendKeys(TmuxSession &session, const std::string &keys, bool literal = false);
// The pane as text (one line a row), or with escape sequences for colours.
std::string tmuxCapture(TmuxSession &session, bool withColours = false);
// A tmux format value of the pane, e.g. "#{cursor_flag}" or "#{alternate_on}".
std::string tmuxQuery(TmuxSession &session, const std::string &format);
// Waits until the pane shows `text`; false after the time-out.
bool tmuxWaitFor(TmuxSession &session, const std::string &text, int timeoutMs = 5000);
// Waits until row `row` (1-based) shows exactly `text` in all its columns but the
// last, trailing blanks aside (the last column holds the editor's scroll bar); false
// after the time-out.
bool tmuxWaitForRow(TmuxSession &session, int row, const std::string &text, int timeoutMs = 5000);
// Waits for the program to end and returns its exit code; -1 after the time-out.
int tmuxWaitExit(TmuxSession &session, int timeoutMs = 5000);
// The process identifier of the program started in the session, 0 when not found.
int tmuxProgramPid(TmuxSession &session, const std::string &programName);
// The process identifier of a process of that name anywhere below the session's
// shell (a program's own child, a program a script started), 0 when not found.
int tmuxDescendantPid(TmuxSession &session, const std::string &programName);
// True until the process has ended.
bool tmuxProgramRunning(int pid);
// Sends tmux key names as tmuxSendKeys does to the program `pid` waiting for keys,
// and waits until it has read them (first it must have read nothing for 100 ms; then
// its count of bytes read grows and nothing is left in the terminal's input), and a
// little longer for it to act on them. False when the program ended or read nothing
// within the time-out, so a key that ends the program is seen as such. Keys read
// during a pause are acted on only after it.
bool tmuxSendKeysRead(TmuxSession &session, int pid, const std::string &keys, int timeoutMs = 5000);
// Resizes the session's window.
void tmuxResize(TmuxSession &session, int columns, int rows);
// Ends the tmux server and removes its socket file and the scratch directory.
void tmuxStop(TmuxSession &session);
// Row `row` (1-based) of the pane as text.
std::string tmuxRow(TmuxSession &session, int row);

// Runs a shell command line: what it writes on its standard output, and its exit
// status (-1 when it did not end normally).
std::string runShellCapture(const std::string &command, int &status);

// Waits until the file holds exactly `expected` (a program still writing it); what it
// holds at the time-out otherwise.
std::string waitForFileBytes(const std::string &path, const std::string &expected, int timeoutMs = 5000);
