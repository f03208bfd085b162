// system: process identity, the environment, local date and time, the plain
// console clear used by the build utility, and memory taken ahead. No terminal
// state lives here.
#pragma once

#include <cstddef>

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

// The whole pages within the bytes at start are given their memory at once, as
// about to be written, instead of one at a time as each is first written; where the
// system cannot, nothing happens.
void sysTakePagesAhead(void *start, size_t bytes);
