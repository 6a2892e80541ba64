/*
 * Listens for console clients on the loopback address without ever blocking the caller. The
 * constructor opens the socket, GetNewConnection is polled for clients, and the destructor closes
 * the listening socket. A failed set-up leaves -1 in listeningSocket, which the other methods test
 * for and answer with their "none" values.
 */
#include "GameApp/console/ConnectionListener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zq
{

namespace
{

// -1 when the socket is not bound or there is none.
int OpenListeningSocket(int port)
{
    if (port < 0 || port > 65535)
    {
        return -1;
    }
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0)
    {
        return -1;
    }
    // Lets the port be bound again while connections of an earlier run are still in TIME_WAIT.
    const int reuse = 1;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(handle, 1) != 0)
    {
        close(handle);
        return -1;
    }
    return handle;
}

// Asks the socket itself, so a listener opened with port 0 reports the port the system chose.
bool GetBoundAddress(int handle, sockaddr_in& address)
{
    socklen_t size = sizeof address;
    return handle >= 0 && getsockname(handle, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
           address.sin_family == AF_INET;
}

} // namespace

ConnectionListener::ConnectionListener(int port) : listeningSocket(OpenListeningSocket(port)) {}

ConnectionListener::~ConnectionListener()
{
    if (listeningSocket >= 0)
    {
        shutdown(listeningSocket, SHUT_RDWR);
        close(listeningSocket);
    }
}

unsigned int ConnectionListener::GetNewConnection()
{
    if (listeningSocket < 0)
    {
        return 0;
    }
    // accept4 sets the flags again because a client socket does not inherit them from the listener
    // on Linux. Closing the client is left to the caller.
    const int client = accept4(listeningSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return client < 0 ? 0 : static_cast<unsigned int>(client);
}

int ConnectionListener::GetPort() const
{
    sockaddr_in address = {};
    return GetBoundAddress(listeningSocket, address) ? ntohs(address.sin_port) : -1;
}

uint32_t ConnectionListener::GetAddress() const
{
    sockaddr_in address = {};
    return GetBoundAddress(listeningSocket, address) ? ntohl(address.sin_addr.s_addr) : 0;
}

} // namespace zq
