#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test
{

// A small HTTP server on 127.0.0.1 for tests that need a real peer: it answers every request with
// the response set for it and records what it was asked. It serves one connection at a time and
// stops with the object.
class LoopbackHttpServer
{
public:
    struct Response
    {
        int status = 200;
        std::string contentType = "text/html";
        std::string body;
        int delayMilliseconds = 0;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;
    void respond(const Response& response);
    int requestCount() const;
    // The request line and headers of the last request.
    std::string lastRequest() const;

private:
    void serve();

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    Response m_response;
    int m_requests = 0;
    std::string m_lastRequest;
    std::thread m_thread;
};

} // namespace test
