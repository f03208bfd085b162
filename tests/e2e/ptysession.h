// ptysession: runs a program on a bare pseudo-terminal for the end-to-end tests that
// need the terminal's raw side: the exact bytes the program sends (bells, a scroll),
// keys split between two writes, a size set before the program starts, and a terminal
// closed under the program (a hang-up). Where what the screen shows is the point, the
// tmux harness is the one to use.
#pragma once

#include <string>
#include <vector>

struct PtySession {
    int pid;             // the program, 0 when not started
    int fd;              // the terminal side the test drives, -1 when closed
    std::string output;  // everything the program has sent so far
    bool ended;          // the program has ended (status holds how)
    int status;          // as waitpid reports it
};

// Starts argv on a new terminal of rows x columns in directory `cwd`, with TERM set
// to xterm-256color and the extra environment settings ("NAME=value"). With
// `ignoreHangUp` the program starts with SIGHUP ignored, as nohup starts it.
bool ptyStart(PtySession &session, const std::vector<std::string> &argv, int rows, int columns,
              const std::vector<std::string> &environment, const std::string &cwd, bool ignoreHangUp = false);
// Writes bytes as typed.
void ptySend(PtySession &session, const std::string &bytes);
// Reads output until `text` has been sent since byte `from` of the output; false after
// the time-out.
bool ptyWaitFor(PtySession &session, const std::string &text, size_t from = 0, int timeoutMs = 5000);
// Reads output until the program has sent nothing for quietMs.
void ptyWaitQuiet(PtySession &session, int quietMs = 200);
// Sets a new size (the program gets SIGWINCH).
void ptyResize(PtySession &session, int rows, int columns);
// Closes the test's side of the terminal: the program's terminal hangs up.
void ptyHangUp(PtySession &session);
// Waits for the program to end; false after the time-out.
bool ptyWaitEnd(PtySession &session, int timeoutMs = 5000);
// Ends the program if it still runs and closes the terminal.
void ptyStop(PtySession &session);
// How often `part` occurs in `text`.
int occurrences(const std::string &text, const std::string &part);
