// processes: what the tests see of other processes: whether one has ended, a
// bounded wait for that, and work run in a child that may not wait forever; and
// the files this process holds open.
#pragma once

#include <functional>

// True when process `pid` has ended: gone, or a zombie nobody has reaped yet.
bool processGone(int pid);
// Waits until processGone(pid), at most `limitMs`; true when it ended.
bool waitUntilGone(int pid, int limitMs);
// Runs work in a forked child, ended by an alarm after five seconds: its exit code
// (work's result), or -1 when it did not end by itself (it waited).
int exitCodeWithinFiveSeconds(const std::function<int()> &work);
// The number of file descriptors this process holds open: the same before and
// after a command that opened a file and closed it again.
int openDescriptorCount();
