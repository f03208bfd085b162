// quesup: the build utility's side of the status queue: one status message per step,
// and the exit-list routine that sends the final word however the process ends.
#pragma once

#include <string>

// Why the process ends, as the exit-list routine is told.
const int endNormal = 0;    // any exit code: "DONE"
const int endHardError = 1; // a bus error: "HARDERR"
const int endTrap = 2;      // a fault of the program itself: "TRAP"
const int endKilled = 3;    // ended by another process or the terminal: "KILLED"

// How long a tool that is passed a stopping signal may take to end before it is killed.
const int toolStopGraceMs = 2000;

// Names the queue of this run (argument 10); until then nothing is sent.
void setStatusQueue(const std::string &queueName);
// Writes one status message; a missing queue, or one that stays full, drops it.
void sendStatus(int requestCode, const char *text);
// The exit-list routine: sends code 0 with the final word of `reason` (once per run).
void statusAtExit(int reason);
// Registers statusAtExit for the normal end and for the signals that end the process;
// SIGTERM, SIGINT, SIGHUP and SIGQUIT are first passed on to the running tool's
// process group, which is waited for (killed after toolStopGraceMs).
void registerExitList();
