// velmar: the program entry of the editor: the switches, the environment, the
// start-up in its fixed order, the top-level loop of the file manager and the
// shut-down with its exit code.
#pragma once

#include <csignal>
#include <string>

#include "editor/core/runstate.h"
#include "editor/ui/cmdtable.h"

// One recognised command-line switch (the text after "-" or "/").
struct SwitchEntry {
    const char *name;      // the switch text, upper case
    bool *flag;            // the flag it sets
    bool value;            // the value stored into the flag
    bool keepCase;         // false: the argument is upper-cased before comparison
};

// Marks every recognised switch; returns the effective argument count.
int parseSwitches(int argc, char **argv);
// The maximum number of lines from the value of VELMAR (null when unset).
int maxLinesFromEnvironment(const char *value, bool &announce);
// Fills todayDate from the system date.
void fillTodayDate();

// Runs the editing session a file-manager command asked for (noSession: none); the
// manager screen is drawn again after it.
void runRequestedSession(SessionKind kind);
// Runs a command of the file manager: Edit, Re-Edit and New File through the session
// they ask for, every other by its function.
void runManagerCommand(Command command);
// Runs the whole program and returns its exit code.
int velmarMain(int argc, char **argv);
