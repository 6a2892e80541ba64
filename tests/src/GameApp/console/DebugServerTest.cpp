/*
 * Drives a debug server and real TCP clients over loopback from a single thread, and checks the
 * greeting, the commands, the client limit and the closing of connections. The server is advanced
 * by calls to Update, so the waiting helpers call it in a loop and poll the client's socket
 * between the calls. What a client drains gathers in its own buffer until ReceiveUntil hands it
 * over. Listeners and servers are mostly opened on port 0, which lets the system pick a free port,
 * and the clients ask GetPort for the real one.
 */
#include "GameApp/console/DebugServer.h"
#include "GameApp/console/ConnectionListener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zq
{
namespace
{

// Runs the server's updates until the condition holds; false after five seconds.
bool UpdateUntil(DebugServer& server, const std::function<bool()>& condition)
{
    // The steady clock keeps the limit at five seconds even if the system time is set meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // The update comes before the check, so at least one runs even when the condition already
        // holds.
        server.Update();
        if (condition())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A telnet client on loopback, read without waiting so that one thread can drive both ends.
class Client
{
public:
    // A blocking connect finishes once the kernel has queued the connection at the listening
    // socket. It needs no accept, so the same thread can connect first and update the server
    // afterwards.
    explicit Client(int port) : handle(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool IsConnected() const { return connected; }
    void Send(const std::string& text)
    {
        // MSG_NOSIGNAL turns a send to a closed peer into an error result; without it SIGPIPE
        // would end the whole test program. A failed ASSERT leaves only this function, not the
        // calling test.
        ASSERT_EQ(send(handle, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
    }
    void Close()
    {
        if (handle >= 0)
        {
            close(handle);
            // The destructor calls Close again, and by then the number may belong to another
            // descriptor.
            handle = -1;
        }
    }

    // What the server sent until the received text ends with the ending.
    std::string ReceiveUntil(DebugServer& server, const std::string& ending)
    {
        // The result is ignored on purpose: after a timeout the text so far is returned, and the
        // caller's comparison fails and shows it.
        UpdateUntil(server,
                    [&]
                    {
                        Drain();
                        // The size check must come first, since the subtraction would wrap around
                        // on a shorter text.
                        return received.size() >= ending.size() &&
                               received.compare(received.size() - ending.size(), ending.size(), ending) == 0;
                    });
        std::string text;
        // Swapping leaves the buffer empty, so an ending already handed over cannot satisfy the
        // next call.
        text.swap(received);
        return text;
    }

    // True once the server closed the connection.
    bool WaitForClose(DebugServer& server)
    {
        return UpdateUntil(server, [&] { return Drain(); });
    }

    std::string Received() const { return received; }

private:
    // True at the end of the stream.
    bool Drain()
    {
        char buffer[256];
        for (;;)
        {
            // A count of 0 means the peer closed in order. EAGAIN only means nothing is there yet,
            // while other errors, such as a reset connection, count as the end too.
            const ssize_t n = recv(handle, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
            {
                received.append(buffer, static_cast<size_t>(n));
                continue;
            }
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }

    int handle;
    bool connected = false;
    std::string received;
};

class DebugServerTest : public ::testing::Test
{
protected:
    DebugServerTest() { registry.Add(Tweak(&speed, "speed", "Speed", 0.0f, 10.0f, Tweak::ReadWrite)); }

    float speed = 1.0f;
    TweakRegistry registry;
    Dictionary functions;
    // Declared last, so it is destroyed first, while the registry and the functions it was given
    // still exist.
    DebugServer server{0, "Debug console", registry, functions};
};

TEST(ConnectionListener, ListensOnLoopbackOnlyAtTheReportedPort)
{
    ConnectionListener listener(0);
    EXPECT_EQ(listener.GetAddress(), INADDR_LOOPBACK);
    ASSERT_GT(listener.GetPort(), 0);
    // With nobody waiting the call must come back with 0 and not block.
    EXPECT_EQ(listener.GetNewConnection(), 0u);

    Client client(listener.GetPort());
    ASSERT_TRUE(client.IsConnected());
    unsigned int accepted = 0;
    for (int i = 0; i < 5000 && accepted == 0; ++i)
    {
        accepted = listener.GetNewConnection();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(accepted, 0u);
    // The listener hands out a bare descriptor, which the test has to close itself.
    close(static_cast<int>(accepted));
}

TEST(ConnectionListener, YieldsNoConnectionsWhenThePortIsTaken)
{
    ConnectionListener first(0);
    ConnectionListener second(first.GetPort());
    EXPECT_EQ(second.GetPort(), -1);
    EXPECT_EQ(second.GetAddress(), 0u);
    EXPECT_EQ(second.GetNewConnection(), 0u);
    // Ports end at 65535; cut to 16 bits, 70000 would become the valid port 4464.
    EXPECT_EQ(ConnectionListener(70000).GetPort(), -1);
}

TEST_F(DebugServerTest, UpdateWithoutClientsReturnsAtOnce)
{
    for (int i = 0; i < 100; ++i)
    {
        server.Update();
    }
    EXPECT_EQ(server.GetClientCount(), 0);
}

TEST_F(DebugServerTest, GreetsAClientWithTheBannerAndAnswersItsCommands)
{
    ASSERT_GT(server.GetPort(), 0);
    Client client(server.GetPort());
    ASSERT_TRUE(client.IsConnected());
    EXPECT_EQ(client.ReceiveUntil(server, "\r\n"), "Debug console\r\n");
    EXPECT_EQ(server.GetClientCount(), 1);

    // The first three bytes are a telnet option request (255 253 3), which must not become part of
    // the command.
    client.Send("\xff\xfd\x03set speed 7.5\n");
    EXPECT_TRUE(UpdateUntil(server, [&] { return speed == 7.5f; }));

    // A line that arrives in two pieces runs once, when its end has come.
    client.Send("print spe");
    // These updates give the server time to take in the first piece alone; without them both
    // pieces could be read together.
    for (int i = 0; i < 20; ++i)
    {
        server.Update();
    }
    client.Send("ed\n");
    EXPECT_EQ(client.ReceiveUntil(server, "\r\n"), "speed = 7.500000\r\n");
}

TEST_F(DebugServerTest, DropsAClientThatClosed)
{
    Client client(server.GetPort());
    // Waiting for the banner makes sure the server has accepted the client before the count is
    // checked.
    client.ReceiveUntil(server, "\r\n");
    ASSERT_EQ(server.GetClientCount(), 1);
    client.Send("set speed 3\n");
    client.Close();
    EXPECT_TRUE(UpdateUntil(server, [&] { return server.GetClientCount() == 0; }));
    // What it sent before closing was still carried out.
    EXPECT_EQ(speed, 3.0f);
}

TEST_F(DebugServerTest, ServesFourClientsAndClosesAFifthAtOnce)
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < DebugServer::MaxClients; ++i)
    {
        clients.emplace_back(new Client(server.GetPort()));
        // The banner is awaited before the next client connects, so all places are taken when the
        // fifth one comes.
        ASSERT_EQ(clients.back()->ReceiveUntil(server, "\r\n"), "Debug console\r\n");
    }
    Client fifth(server.GetPort());
    EXPECT_TRUE(fifth.WaitForClose(server));
    EXPECT_EQ(fifth.Received(), "");
    EXPECT_EQ(server.GetClientCount(), DebugServer::MaxClients);

    for (auto& client : clients)
    {
        client->Send("print speed\n");
        EXPECT_EQ(client->ReceiveUntil(server, "\r\n"), "speed = 1.000000\r\n");
    }
}

TEST(DebugServer, ClosesItsClientsWhenDestroyed)
{
    TweakRegistry registry;
    Dictionary functions;
    // Without a title the greeting is a bare line ending.
    std::unique_ptr<DebugServer> server(new DebugServer(0, nullptr, registry, functions));
    Client client(server->GetPort());
    EXPECT_EQ(client.ReceiveUntil(*server, "\r\n"), "\r\n");
    server.reset();

    TweakRegistry other;
    // WaitForClose needs a server to update, and the one under test is gone. This one has its own
    // port and only keeps the polling loop going.
    DebugServer idle(0, "idle", other, functions);
    EXPECT_TRUE(client.WaitForClose(idle));
}

} // namespace
} // namespace zq
