#pragma once

#include "world/base/NonCopyable.h"

#include <cstdint>

namespace zq
{

// The debug console's listening TCP socket. It listens on 127.0.0.1 only, since a client may change
// program variables and call functions without any login, and it never waits for a client.
class ConnectionListener : private NonCopyable
{
public:
    // Port 0 takes a free port. A port that cannot be bound yields no connections.
    explicit ConnectionListener(int port);
    ~ConnectionListener();

    // A new client's socket, non-blocking, or 0 when none is waiting.
    unsigned int GetNewConnection();
    // The port listened on, or -1 when binding failed.
    int GetPort() const;
    // The IPv4 address listened on in host byte order, or 0 when binding failed.
    uint32_t GetAddress() const;

private:
    int listeningSocket;
};

} // namespace zq
