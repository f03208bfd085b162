// sysfunc: the build utility's system helpers: running a tool, capturing a compiler's
// standard output, the environment settings given to the tools, and the silencing of
// a background run.
#pragma once

#include <string>

// Runs `program` (found by the command search) with `arguments` joined to its name by
// one blank and split by the command-line rules; waits; the exit code, -1 when it
// cannot be started. Standard output goes to the capture while one is set up.
int runTool(const std::string &program, const std::string &arguments);
// Sets up the capture of the next compile's standard output (handle 1 only): into
// "`base`.PRT" with PRT, else into the build error file with TRP, else none. A file
// that cannot be created leaves the output where it was.
void redirectToolOutput(const std::string &base);
// Ends the capture and gives the verdict: without a capture the exit status itself,
// with one 1 when the build error file holds an error line, else 0.
int restoreToolOutput(int exitStatus);
// Puts NAME=VALUE into the environment for every later tool.
void setEnvironmentValue(const char *name, const char *value);
// Sends standard output and standard error to the null device for the rest of the run.
void silenceOutput();
