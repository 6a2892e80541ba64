/*
 * Opens listening TCP sockets on the loopback address, sends whole strings over a connection and
 * names HTTP statuses.
 */
#include "common/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tools
{

int ListenOnLoopback(int port, int& boundPort)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    // Lets a restarted server take a port whose old connections are still in TIME_WAIT.
    if (listener >= 0)
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    // The steps run left to right and stop at the first failure. getsockname overwrites address
    // with the bound one, which is how port 0 turns into the real port.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        if (listener >= 0)
            close(listener);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    boundPort = ntohs(address.sin_port);
    return listener;
}

void SendAll(int connection, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer
        // an error result instead of a SIGPIPE that would end the process.
        const ssize_t put = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            break;
        sent += static_cast<size_t>(put);
    }
}

const char* ReasonPhrase(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace tools
