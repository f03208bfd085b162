// system: process identity, the environment, local date and time, and the plain
// console clear used by the build utility. No terminal state lives here.
#pragma once

// The identifier of this process.
int sysProcessId();

struct DateTime {
    int year;   // four digits
    int month;  // 1..12
    int day;    // 1..31
    int hour;
    int minute;
    int second;
};
// The local date and time now.
void sysDateTime(DateTime &now);

// The value of an environment variable, or null when it is not set.
const char *sysGetEnv(const char *name);

// Clears the screen of a terminal on standard output (nothing when it is not one).
void sysClearConsole();
