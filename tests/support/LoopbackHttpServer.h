#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

    struct Request
    {
        // The request line and headers.
        std::string head;
        std::string body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;
    void respond(const Response& response);
    // The response for requests of exactly this target (path and query), with further header lines each
    // ending in "\r\n"; other targets get respond's.
    void respondTo(const std::string& target, const Response& response, const std::string& headers = "");
    // Bytes sent as they stand in place of a well-formed reply, as a broken server would: to every target
    // without one of its own, or to this target.
    void respondRaw(const std::string& bytes);
    void respondRawTo(const std::string& target, const std::string& bytes);
    // Every request so far, in order.
    std::vector<Request> requests() const;
    // The part of the request line between method and version.
    static std::string targetOf(const Request& request);
    // The value of a request header, empty when absent; present tells them apart.
    static std::string headerOf(const Request& request, const std::string& name, bool* present = nullptr);
    int requestCount() const;
    // The request line and headers of the last request.
    std::string lastRequest() const;

private:
    struct Answer
    {
        Response response;
        std::string headers;
        std::string raw;
    };

    void serve();

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    Answer m_answer;
    int m_requests = 0;
    std::string m_lastRequest;
    std::map<std::string, Answer> m_targets;
    std::vector<Request> m_requestLog;
    std::thread m_thread;
};

} // namespace test
