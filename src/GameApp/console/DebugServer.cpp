/*
 * Serves the console's clients from one Update call: a waiting socket is accepted, then each live
 * client's processor runs and the clients that have gone are removed. Live clients fill the first
 * clientCount slots of a fixed array, and Accept, Update and the destructor all rely on that
 * packing.
 */
#include "GameApp/console/DebugServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace zq
{

namespace
{

void CloseSocket(unsigned int socket)
{
    shutdown(static_cast<int>(socket), SHUT_RDWR);
    close(static_cast<int>(socket));
}

} // namespace

DebugServer::DebugServer(int port, const char* text, TweakRegistry& tweaks, const Dictionary& callable)
    : banner(text), registry(tweaks), functions(callable), listener(port), clientCount(0), clients()
{
}

DebugServer::~DebugServer()
{
    for (int i = 0; i < clientCount; ++i)
    {
        ShutdownConnection(clients[i]);
    }
}

void DebugServer::Update()
{
    const unsigned int socket = listener.GetNewConnection();
    if (socket != 0)
    {
        Accept(socket);
    }

    int i = 0;
    while (i < clientCount)
    {
        if (clients[i].source->IsValid())
        {
            clients[i].processor->Update();
            ++i;
            continue;
        }
        // The last client moves into the freed slot and i stays put, so the moved client is still
        // served in this pass. With 3 clients and slot 0 gone, slot 2 moves to slot 0 and
        // clientCount becomes 2.
        ShutdownConnection(clients[i]);
        --clientCount;
        if (i != clientCount)
        {
            clients[i] = std::move(clients[clientCount]);
        }
    }
}

void DebugServer::ShutdownConnection(SocketInfo& client)
{
    // The processor was built from the source and the sink, so it goes before them, and the socket
    // they use is closed last.
    client.processor.reset();
    client.source.reset();
    client.sink.reset();
    CloseSocket(client.socket);
}

int DebugServer::GetPort() const
{
    return listener.GetPort();
}

int DebugServer::GetClientCount() const
{
    return clientCount;
}

void DebugServer::Accept(unsigned int socket)
{
    if (clientCount == MaxClients)
    {
        CloseSocket(socket);
        return;
    }
    SocketInfo& client = clients[clientCount++];
    client.socket = socket;
    client.source.reset(new SocketDataSource(socket));
    client.sink.reset(new SocketDataSink(socket));
    client.processor.reset(new CommandProcessor(*client.source, *client.sink, registry, functions));
    if (banner != nullptr)
    {
        client.sink->Write(banner);
    }
    client.sink->Write("\r\n");
}

} // namespace zq
