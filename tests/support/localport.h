// localport: a TCP port on 127.0.0.1 for a server that a test or a benchmark starts
// itself (distccd), so that it never meets one of the machine's own.
#pragma once

// A port on 127.0.0.1 that no program listens on now; 0 when none could be had.
int freeLocalPort();
// True when a server takes connections on 127.0.0.1 at `port`.
bool localPortListening(int port);
