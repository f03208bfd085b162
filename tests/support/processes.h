// processes: what the tests see of other processes: whether one has ended, and a
// bounded wait for that; and the files this process holds open.
#pragma once

// True when process `pid` has ended: gone, or a zombie nobody has reaped yet.
bool processGone(int pid);
// Waits until processGone(pid), at most `limitMs`; true when it ended.
bool waitUntilGone(int pid, int limitMs);
// The number of file descriptors this process holds open: the same before and
// after a command that opened a file and closed it again.
int openDescriptorCount();
