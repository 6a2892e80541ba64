#pragma once

#include "crypto/KeyStore.h"
#include "sharing/SharingManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "world/progress/AppConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test
{

// Until the sharing manager has no operation left, at most 20 s. The manager outlives every test, and a
// worker still running as the test's process ends would leave its allocations behind.
inline void WaitForSharingIdle()
{
    for (int i = 0; i < 2000 && !SharingManager::Instance()->ClearFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The level server is the loopback server, and the project's keys are in the key store, for the tests
// of a fixture that derives from Base.
template <class Base> class SharingFixtureOn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(crypto::KeyStore::load(
            TempDir::read(std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt").c_str()));
        zq::AppConfig::Server = server.url("").c_str();
    }

    void TearDown() override
    {
        zq::AppConfig::Server = "";
        Base::TearDown();
    }

    static LoopbackHttpServer::Response Reply(int status, const std::string& body)
    {
        LoopbackHttpServer::Response response;
        response.status = status;
        response.body = body;
        return response;
    }

    // A level or solution file at path on the server and its thumbnail beside it.
    void Serve(const std::string& stem, const std::string& content, const std::string& headers = "")
    {
        server.respondTo(stem + ".plist", Reply(200, content), headers);
        server.respondTo(stem + "_175.jpg", Reply(200, "jpeg of " + stem));
    }

    // A chapter level's file, enciphered as shared levels are.
    static std::string ChapterLevelFile()
    {
        return TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/03_Treehouse/treehouse_across.plist");
    }

    // A featured pack of the levels u1 to u{levels} of player "android", every one served: the content
    // given, or "level {i}".
    std::string PackOf(int levels, const std::string& hash = "week52", const std::string& content = "")
    {
        std::string json = "{\"hash\":\"" + hash + "\",\"levels\":[";
        for (int i = 1; i <= levels; ++i)
        {
            json += std::string(i > 1 ? "," : "") + "{\"data_server\":\"" + server.url("").substr(7) +
                    "\",\"player_id\":\"android\",\"uuid\":\"u" + std::to_string(i) + "\"}";
            Serve("/android/u" + std::to_string(i), content.empty() ? "level " + std::to_string(i) : content);
        }
        return json + "]}";
    }

    // The targets asked, in order.
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> targets;
        for (const LoopbackHttpServer::Request& request : server.requests())
            targets.push_back(LoopbackHttpServer::targetOf(request));
        return targets;
    }

    LoopbackHttpServer server;
};

using SharingFixture = SharingFixtureOn<testing::Test>;

// Reports that arrive on worker threads, waited for by the test's thread.
template <class Report> class ReportLog
{
public:
    void Add(const Report& report)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(report);
        m_changed.notify_all();
    }

    // The reports once there are count of them, or what came within the time.
    std::vector<Report> WaitFor(size_t count, int seconds = 20)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(seconds), [&] { return m_reports.size() >= count; });
        return m_reports;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Report> m_reports;
};

// One part of a multipart form as it arrived.
struct FormPart
{
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;
};

// The parts of a multipart request in their order; empty when the request is no form.
inline std::vector<FormPart> FormParts(const LoopbackHttpServer::Request& request)
{
    std::vector<FormPart> parts;
    const std::string type = LoopbackHttpServer::headerOf(request, "Content-Type");
    const size_t at = type.find("boundary=");
    if (at == std::string::npos)
        return parts;
    const std::string boundary = "--" + type.substr(at + 9);
    size_t start = request.body.find(boundary);
    while (start != std::string::npos)
    {
        start += boundary.size();
        if (request.body.compare(start, 2, "--") == 0)
            break;
        const size_t headEnd = request.body.find("\r\n\r\n", start);
        const size_t next = request.body.find("\r\n" + boundary, headEnd);
        if (headEnd == std::string::npos || next == std::string::npos)
            break;
        const std::string head = request.body.substr(start, headEnd - start);
        FormPart part;
        const auto quoted = [&](const std::string& key)
        {
            const size_t found = head.find(key + "=\"");
            return found == std::string::npos
                       ? std::string()
                       : head.substr(found + key.size() + 2,
                                     head.find('"', found + key.size() + 2) - found - key.size() - 2);
        };
        part.name = quoted(" name");
        part.fileName = quoted("filename");
        const size_t typeAt = head.find("Content-Type: ");
        if (typeAt != std::string::npos)
            part.contentType = head.substr(typeAt + 14, head.find("\r\n", typeAt) - typeAt - 14);
        part.data = request.body.substr(headEnd + 4, next - headEnd - 4);
        parts.push_back(part);
        start = next + 2;
    }
    return parts;
}

} // namespace test
