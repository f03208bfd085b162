// adapter: what the tool adapters share. An adapter is a small program with the name of
// one of the build utility's tools (CL, Link, Make, ...) that runs this system's tool
// for that role with the command line translated; these are its common steps: the
// words of a command variable such as CC, running a program found on PATH, names with
// another extension, the listing of a compile, and --help.
#pragma once

#include <string>
#include <vector>

using Words = std::vector<std::string>;

// The exit code of an adapter whose tool cannot be found or started.
const int adapterToolMissing = 127;

// The words of a command variable ("distcc gcc" gives two), split as a command line
// is; `fallback` when the variable is unset or empty.
Words commandVariable(const char *variable, const char *fallback);
// The arguments of the adapter (argv[1] to argv[argc - 1]).
Words argumentWords(int argc, char **argv);
// Runs words[0], found on PATH by its exact name, with the other words as its
// arguments, each reaching it unchanged; waits. Its exit code (128 + the signal number
// when a signal ended it), adapterToolMissing when it cannot be started (then "NAME:
// program not found" is on standard error).
int runWords(const Words &words);
// As runWords, with words[0] in place of the adapter, for an adapter that has nothing
// to do once its tool has ended; returns adapterToolMissing when it cannot be started.
int replaceByWords(const Words &words);
// `name` with the extension of its last component (from the last dot that does not
// start it) replaced by `extension`, or with `extension` added when it has none.
std::string withExtension(const std::string &name, const std::string &extension);
// True for the null device's name in a tool's command line ("NUL", any case).
bool isNullName(const std::string &name);
// True for the printer's name in a tool's command line ("LPT1", any case).
bool isPrinterName(const std::string &name);
// Writes the listing of `sources` (each file's lines numbered, after a line with its
// name) to `destination`: the printer for LPT1, else that file. False, with a message
// on standard error, when a source cannot be read or the listing cannot be written.
bool writeListing(const Words &sources, const std::string &destination);
// Prints `help` and answers true when the only argument is --help.
bool answerHelp(int argc, char **argv, const char *help);
