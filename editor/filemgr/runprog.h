// runprog: the Run pull-down of the file manager (the selected program, an operating-
// system command, a shell) and the two services through which every child of the
// editor is started: a program by name, and a command line through the command
// processor. Around each child the terminal is handed over (the child gets the normal
// screen, a cooked terminal and the mouse off) and taken back afterwards; keys typed
// for the child never reach the file manager.
#pragma once

#include <string>

const int commandFieldLength = 66; // characters of the command and parameter fields

// Run "Program": the selected file run as a program, asking for its parameters
// ("File List Not Selected" while directories are listed). "OS Command" and
// "OS/2 Shell" are runOsCommand and runShell.
void runProgramCommand();
// What starting a listed file runs: a name whose extension is ".EXE" or ".COM" (any
// case) gives its base name (the name without that extension) in the current
// directory, so the command search there prefers NAME.COM; any other regular file
// with an execute permission bit gives its own path. False for a file that is no
// program.
bool programToStart(const std::string &name, std::string &program);
// Runs the selected file as a program, asking for its parameters first when asked;
// then waits for a key and draws the file-manager screen again.
void runProgram(bool askParameters);
// Asks for a command, runs it through the command processor under its own text,
// waits for a key and draws the file-manager screen again.
void runOsCommand();
// Runs the shell until the user leaves it, then draws the file-manager screen again.
void runShell();
// Starts a program by the command search with the argument text and waits; its exit
// code, -1 when it cannot be started.
int runAndWait(const char *program, const char *arguments);
// Runs a command line through the command processor and waits; its exit code, or -1.
int runThroughProcessor(const char *commandLine);
// XCopy: runs a program by the command search on the cleared normal screen; when it
// ends with a non-zero status (or cannot be started), its output stays there under
// "Hit any key to continue..." until a key is pressed. Its exit code, or -1.
int runProgramShowingFailure(const char *program, const char *arguments);
// The copy of Copy and Move: a command line through the command processor on the
// normal screen as it stands, its output kept under "Hit any key to continue..."
// when it fails, as above. Its exit code, or -1.
int runCommandShowingFailure(const char *commandLine);
// Writes "\nHit any key to continue..." and waits for a key (or, with the mouse in
// use, a button press); the key is thrown away.
void waitAnyKey();
// Close the mouse before a child runs and open it again afterwards, pointer and all.
void suspendMouse();
void resumeMouse();
