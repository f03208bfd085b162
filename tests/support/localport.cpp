// localport: free and listening ports on 127.0.0.1.
#include "tests/support/localport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The address 127.0.0.1:port.
static sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

int freeLocalPort()
{
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return 0;
    // Binding to port 0 makes the system choose an unused port, which getsockname then reads back
    // into the same address.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // Closing gives the port up so that the caller's server can bind it; nothing reserves it after
    // this.
    close(probe);
    return port;
}

bool localPortListening(int port)
{
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return false;
    sockaddr_in address = loopback(port);
    // This is a real connection, so a listening server sees a client that connects and leaves
    // without sending anything.
    bool listening = connect(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(probe);
    return listening;
}
