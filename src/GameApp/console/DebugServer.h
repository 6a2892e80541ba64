#pragma once

#include "GameApp/console/CommandProcessor.h"
#include "GameApp/console/ConnectionListener.h"
#include "GameApp/console/Dictionary.h"
#include "GameApp/console/SocketDataSink.h"
#include "GameApp/console/SocketDataSource.h"
#include "world/base/NonCopyable.h"
#include "world/base/tweaks/TweakRegistry.h"

#include <memory>

namespace zq
{

// A telnet debug console on 127.0.0.1 serving up to four clients, each with its own command
// processor over the shared tweaks and functions. All its work happens inside Update, on the thread
// that owns those variables; nothing in the game creates one.
class DebugServer : private NonCopyable
{
public:
    // A fifth client is accepted and closed at once.
    static constexpr int MaxClients = 4;

    // One connected client; the server owns all of it.
    struct SocketInfo
    {
        unsigned int socket;
        std::unique_ptr<SocketDataSource> source;
        std::unique_ptr<SocketDataSink> sink;
        std::unique_ptr<CommandProcessor> processor;
    };

    // The banner, registry and functions stay the caller's and outlive the server. Port 0 takes a
    // free port, which GetPort reports.
    DebugServer(int port, const char* banner, TweakRegistry& registry, const Dictionary& functions);
    ~DebugServer();

    // Accepts at most one new client, then runs every client's commands and drops those that have
    // gone. Never waits.
    void Update();
    void ShutdownConnection(SocketInfo& client);

    // -1 when the port could not be bound.
    int GetPort() const;
    int GetClientCount() const;

private:
    void Accept(unsigned int socket);

    const char* banner;
    TweakRegistry& registry;
    const Dictionary& functions;
    ConnectionListener listener;
    int clientCount;
    SocketInfo clients[MaxClients];
};

} // namespace zq
