/*
 * Answers HTTP requests on a background thread while the test thread sets replies and reads the
 * log. The constructor opens the listener and starts serve(), which takes a connection, reads and
 * logs the request, picks the answer for its target or the default one, sends it and closes. The
 * answers and the log are shared by both threads behind m_mutex; m_stopping is atomic instead. The
 * answer is chosen once the request has been read, so a test sets it before sending.
 */
#include "LoopbackHttpServer.h"

#include "common/Loopback.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace test
{

namespace
{

// Appends what arrives until done says so, the peer stops or nothing comes for two seconds.
void readUntil(int connection, std::string& text, const std::function<bool()>& done)
{
    char buffer[4096];
    // done is asked before each wait, so a body that came along with the headers costs no
    // two-second timeout. The size check keeps text below 16 MiB plus one buffer.
    while (!done() && text.size() < (16u << 20))
    {
        pollfd ready{connection, POLLIN, 0};
        if (poll(&ready, 1, 2000) <= 0)
            break;
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
}

// Reads the headers and a body of the length they give, so that the reply never meets unread bytes.
LoopbackHttpServer::Request readRequest(int connection)
{
    std::string text;
    readUntil(connection, text, [&] { return text.find("\r\n\r\n") != std::string::npos; });
    const size_t end = text.find("\r\n\r\n");
    LoopbackHttpServer::Request request;
    request.head = text.substr(0, end);
    // Without the blank line the whole text stands as the head and the body stays empty.
    if (end == std::string::npos)
        return request;
    const std::string length = LoopbackHttpServer::headerOf(request, "Content-Length");
    const size_t expected = length.empty() ? 0 : std::stoul(length);
    // A client that sends this header may hold its body back until the interim reply, so that goes
    // out before the body is read.
    if (expected > 0 && LoopbackHttpServer::headerOf(request, "Expect") == "100-continue")
        tools::SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
    // Drops the headers and the four bytes that end them. What remains is the part of the body
    // that came with them, say 3 of 5 bytes, and reading goes on from there.
    text.erase(0, end + 4);
    readUntil(connection, text, [&] { return text.size() >= expected; });
    request.body = text;
    return request;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    m_listener = tools::ListenOnLoopback(0, m_port);
    // Starts last because serve() uses m_listener at once.
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters: serve() sees the flag after its 50 ms poll or the connection in hand, and
    // the listener may close only once that thread no longer polls it.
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
    m_answer = Answer{response, "", ""};
}

// Empty bytes leave raw empty, and serve() then builds a plain 200 reply.
void LoopbackHttpServer::respondRaw(const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = Answer{Response(), "", bytes};
}

int LoopbackHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackHttpServer::respondTo(const std::string& target, const Response& response, const std::string& headers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_targets[target] = Answer{response, headers, ""};
}

void LoopbackHttpServer::respondRawTo(const std::string& target, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_targets[target] = Answer{Response(), "", bytes};
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestLog;
}

std::string LoopbackHttpServer::targetOf(const Request& request)
{
    // "GET /a?b=1 HTTP/1.1" has its spaces at 3 and 10, which leaves the 6 characters "/a?b=1". A
    // head with fewer than two spaces gives an empty target.
    const size_t start = request.head.find(' ');
    const size_t end = request.head.find(' ', start + 1);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                    : request.head.substr(start + 1, end - start - 1);
}

std::string LoopbackHttpServer::headerOf(const Request& request, const std::string& name, bool* present)
{
    // The leading line break ties the name to the start of a line, so Content-Length is not found
    // inside X-Content-Length. The match is case-sensitive.
    const std::string key = "\r\n" + name + ":";
    const size_t found = request.head.find(key);
    if (present)
        *present = found != std::string::npos;
    if (found == std::string::npos)
        return std::string();
    size_t start = found + key.size();
    while (start < request.head.size() && request.head[start] == ' ')
        ++start;
    const size_t end = request.head.find("\r\n", start);
    return request.head.substr(start, end == std::string::npos ? std::string::npos : end - start);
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
        const Request request = readRequest(connection);
        Answer answer;
        {
            // Counting and logging come before the delay and the reply, so a client that has its
            // reply finds the request recorded. The answer is copied, which lets a test set
            // another while this one waits or is sent.
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_requests;
            m_lastRequest = request.head;
            m_requestLog.push_back(request);
            const auto target = m_targets.find(targetOf(request));
            answer = target != m_targets.end() ? target->second : m_answer;
        }
        const Response& response = answer.response;
        if (response.delayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(response.delayMilliseconds));
        const std::string reply = !answer.raw.empty()
                                      ? answer.raw
                                      : "HTTP/1.1 " + std::to_string(response.status) + " " +
                                            tools::ReasonPhrase(response.status) + "\r\nContent-Type: " + response.contentType +
                                            "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\n" +
                                            answer.headers + "Connection: close\r\n\r\n" + response.body;
        tools::SendAll(connection, reply);
        close(connection);
    }
}

} // namespace test
