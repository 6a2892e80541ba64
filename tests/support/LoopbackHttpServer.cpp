#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test
{

namespace
{

const char* reasonOf(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// Reads up to the end of the headers; tests send no bodies the server must look at.
std::string readHead(int connection)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536)
    {
        pollfd ready{connection, POLLIN, 0};
        if (poll(&ready, 1, 2000) <= 0)
            break;
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<size_t>(got));
    }
    return head.substr(0, head.find("\r\n\r\n"));
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        if (m_listener >= 0)
            close(m_listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_stopping = true;
    m_thread.join();
    close(m_listener);
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::respond(const Response& response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_response = response;
}

int LoopbackHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::string LoopbackHttpServer::lastRequest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastRequest;
}

void LoopbackHttpServer::serve()
{
    // Wakes up regularly so that the destructor never waits long.
    while (!m_stopping)
    {
        pollfd ready{m_listener, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0)
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        const std::string head = readHead(connection);
        Response response;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_requests;
            m_lastRequest = head;
            response = m_response;
        }
        if (response.delayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(response.delayMilliseconds));
        const std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " +
                                  reasonOf(response.status) + "\r\nContent-Type: " + response.contentType +
                                  "\r\nContent-Length: " + std::to_string(response.body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + response.body;
        size_t sent = 0;
        while (sent < reply.size())
        {
            const ssize_t put = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (put <= 0)
                break;
            sent += static_cast<size_t>(put);
        }
        close(connection);
    }
}

} // namespace test
