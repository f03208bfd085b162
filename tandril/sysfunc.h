// sysfunc: the build utility's system helpers: finding and running a tool, capturing a
// compiler's output, the environment settings given to the tools, and the silencing of
// a background run.
#pragma once

#include <string>
#include <vector>

// The exit code of a tool whose own program could not be found (as a shell and the
// tool adapters report it).
const int toolNotFound = 127;

// Where tools are looked for before PATH: the directory TANDRIL_TOOLS names (when
// set), the current directory, then the tool adapters of this system's tools
// (PREFIX/libexec/velmar/ when installed, libexec/velmar/ beside the program in a
// build tree).
std::vector<std::string> toolDirectories();
// Runs `program` (found by procFindTool over toolDirectories, then PATH by exact name)
// with `arguments` joined to its name by one blank and split by the command-line
// rules, in a process group of its own; waits; the exit code (128 + the signal number
// when a signal ended it), -1 when it cannot be started. Standard output and standard
// error go to the capture while one is set up.
int runTool(const std::string &program, const std::string &arguments);
// Sets up the capture of the next compile's output (standard output and error): into
// "`base`.PRT" with PRT, else into the build error file with TRP, else none. A file
// that cannot be created leaves the output where it was.
void redirectToolOutput(const std::string &base);
// Ends the capture and gives the verdict: without a capture the exit status itself;
// with one 1 when the compiler could not run (-1 or toolNotFound) or was ended by a
// signal (the capture then stays and its start is shown on standard error), or when
// the build error file holds an error line, else 0.
int restoreToolOutput(int exitStatus);
// Puts NAME=VALUE into the environment for every later tool.
void setEnvironmentValue(const char *name, const char *value);
// Puts the null device on standard input, output and error for the rest of the run,
// so that the tools read nothing and their output is discarded.
void silenceOutput();
