/*
 * Runs HttpOperation against a loopback HTTP server and checks both what the listener hears and
 * what the server was asked. The fixture makes that server the level server, and addresses
 * elsewhere are expected to fail with code 0. A synchronous request has reported by the time Start
 * returns, so its test reads the listener's last outcome; tests of asynchronous requests wait on
 * the listener's log instead. Settings have to be given again for each request. The closing tests
 * check HttpUtils alone, with tables of inputs and no server.
 */
#include "sharing/HttpOperation.h"

#include "SharingFixture.h"
#include "sharing/HttpOperationListener.h"
#include "sharing/HttpUtils.h"

#include <chrono>
#include <future>
#include <memory>

namespace
{

using test::LoopbackHttpServer;

struct Outcome
{
    bool completed = false;
    // No test expects -2, so a listener that has heard nothing yet can't pass for a failure with
    // code 0.
    long code = -2;
    std::string header;
    std::string body;
};

// Keeps the last outcome; a step given beforehand runs within the next callback.
class Listener : public HttpOperationListener
{
public:
    void HttpOperationComplete(long code, const lang::String& header, const lang::Array<unsigned char>& body) override
    {
        Outcome outcome;
        outcome.completed = true;
        outcome.code = code;
        outcome.header = header.c_str();
        outcome.body.assign(reinterpret_cast<const char*>(body.data()), static_cast<size_t>(body.size()));
        Record(outcome);
        RunThen();
    }

    void HttpOperationFailed(long code) override
    {
        Outcome outcome;
        outcome.code = code;
        Record(outcome);
        RunThen();
    }

    // Once: the step may start a request that reports here again.
    void RunThen()
    {
        // The member is cleared before the call, so a report arriving here while the step runs
        // can't start it a second time. The copy keeps the step alive while it runs, even if it
        // sets a new one.
        const std::function<void()> step = then;
        then = nullptr;
        if (step)
            step();
    }

    void Record(const Outcome& outcome)
    {
        // The log is locked and wakes waiting threads, while last is written without a lock. A
        // thread waiting for a worker's report therefore uses what WaitFor returns.
        reports.Add(outcome);
        last = outcome;
    }

    test::ReportLog<Outcome> reports;
    Outcome last;
    std::function<void()> then;
};

class HttpOperationTest : public test::SharingFixture
{
protected:
    // A synchronous GET of the path with the operation's settings and the listener.
    Outcome Get(const std::string& url, unsigned timeout = 60)
    {
        // Everything is set on each call because the operation drops its settings when a request
        // ends.
        request.SetListener(&listener);
        request.SetUrl(url.c_str());
        request.SetUserAgent("Splendy Vemo");
        request.SetTimeout(timeout);
        request.Start(false);
        return listener.last;
    }

    // Members are destroyed in reverse order, so request goes first, while the listener it was
    // given still exists.
    Listener listener;
    HttpOperation request;
};

TEST_F(HttpOperationTest, CompletesWithStatusHeaderAndBody)
{
    server.respondTo("/android/a.plist", Reply(200, "level bytes"), "ETag: \"abc\"\r\n");
    const Outcome outcome = Get(server.url("/android/a.plist"));
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(200, outcome.code);
    EXPECT_EQ("level bytes", outcome.body);
    EXPECT_EQ("\"abc\"", std::string(HttpUtils::ParseHeaderField(outcome.header.c_str(), "ETag").c_str()));
    EXPECT_EQ("GET /android/a.plist HTTP/1.1", server.lastRequest().substr(0, server.lastRequest().find("\r\n")));
    EXPECT_EQ("Splendy Vemo", LoopbackHttpServer::headerOf(server.requests().back(), "User-Agent"));
}

TEST_F(HttpOperationTest, RepliesOtherThanAWholeOkOrNotModifiedFail)
{
    struct Case
    {
        const char* what;
        LoopbackHttpServer::Response response;
        std::string headers;
        // When not empty, these bytes are sent in place of response and headers, which allows
        // replies that are broken as HTTP.
        std::string raw;
        bool completed;
        long code;
    };
    // A failure keeps the status received, as with 404, but gives 0 when there is no HTTP status
    // or a limit is passed. The truncated reply announces 100 bytes and brings the 11 of "only a
    // part", so it fails with code 200: the code alone doesn't tell success.
    const Case cases[] = {
        {"not modified", Reply(304, ""), "", "", true, 304},
        {"not found", Reply(404, "missing"), "", "", false, 404},
        {"server error", Reply(500, "{}"), "", "", false, 500},
        {"redirect, not followed", Reply(302, ""), "Location: /elsewhere\r\n", "", false, 302},
        {"garbage", Reply(200, ""), "", "\x01\x02 this is no HTTP\r\n\r\n", false, 0},
        {"truncated body", Reply(200, ""), "",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly a part", false, 200},
        {"body beyond the limit", Reply(200, std::string(2 << 20, 'b')), "", "", false, 0},
        {"header beyond the limit", Reply(200, ""), "X-Filler: " + std::string(20000, 'x') + "\r\n", "", false, 0},
    };
    for (const Case& c : cases)
    {
        if (c.raw.empty())
            server.respondTo("/a.plist", c.response, c.headers);
        else
            server.respondRawTo("/a.plist", c.raw);
        // The server's count runs on across the rows, so each row compares with its own start.
        // Exactly one more request means neither a second try nor a visit to the redirect's
        // target.
        const int before = server.requestCount();
        const Outcome outcome = Get(server.url("/a.plist"));
        EXPECT_EQ(c.completed, outcome.completed) << c.what;
        EXPECT_EQ(c.code, outcome.code) << c.what;
        EXPECT_EQ(before + 1, server.requestCount()) << c.what;
        if (c.completed)
        {
            EXPECT_EQ("", outcome.body) << c.what;
        }
    }
}

TEST_F(HttpOperationTest, SlowReplyFailsAfterTheTimeout)
{
    LoopbackHttpServer::Response slow = Reply(200, "late");
    slow.delayMilliseconds = 2500;
    server.respond(slow);
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = Get(server.url("/slow.plist"), 1);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(0, outcome.code);
    // The bound lies between the 1 s timeout and the 2500 ms delay, so an operation that waited
    // for the reply would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2400));
}

TEST_F(HttpOperationTest, AddressesOffTheLevelServerReachNobody)
{
    std::string otherPort = server.url("");
    otherPort.back() = otherPort.back() == '1' ? '2' : '1';
    const std::string addresses[] = {
        "file:///etc/hostname",
        "http://127.0.0.2" + server.url("/a.plist").substr(16),
        "http://localhost" + server.url("/a.plist").substr(16),
        otherPort + "/a.plist",
        server.url("") + "0/a.plist",
        server.url(""),
        server.url("/a b.plist"),
        server.url("/a.plist#x"),
        server.url("/x/../a.plist"),
        server.url("/./a.plist"),
        "",
    };
    // The server stands ready to answer, so an address let through would complete and be counted.
    server.respond(Reply(200, "secret"));
    for (const std::string& address : addresses)
    {
        const Outcome outcome = Get(address);
        EXPECT_FALSE(outcome.completed) << address;
        EXPECT_EQ(0, outcome.code) << address;
    }
    EXPECT_EQ(0, server.requestCount());
}

TEST_F(HttpOperationTest, ClosedPortFailsWithZero)
{
    // A port that was just free: nobody listens there.
    std::string closed;
    {
        LoopbackHttpServer gone;
        closed = gone.url("");
    }
    // The closed address is made the level server, or the request would be refused for its
    // address, which also gives 0, and no connection would be tried.
    zq::AppConfig::Server = closed.c_str();
    const Outcome outcome = Get(closed + "/a.plist");
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(0, outcome.code);
}

TEST_F(HttpOperationTest, EveryRequestEndsWithItsSettingsForgotten)
{
    server.respond(Reply(200, "x"));
    Get(server.url("/a.plist"));
    request.SetListener(&listener);
    request.Start(false);
    EXPECT_FALSE(listener.last.completed);
    EXPECT_EQ(0, listener.last.code);
    EXPECT_EQ(1, server.requestCount());

    // Only the address given again: no user agent, and nothing else of the first request.
    request.SetHeaderField("If-None-Match: \"1\"");
    Get(server.url("/a.plist"));
    request.SetUrl(server.url("/b.plist").c_str());
    request.Start(false);
    // Both flags start as true, so the checks below hold only if headerOf clears them.
    bool agent = true;
    bool condition = true;
    LoopbackHttpServer::headerOf(server.requests().back(), "User-Agent", &agent);
    LoopbackHttpServer::headerOf(server.requests().back(), "If-None-Match", &condition);
    EXPECT_FALSE(agent);
    EXPECT_FALSE(condition);
    // Index 1 is the second request that arrived: the start without an address sent nothing and
    // takes no place in the list.
    EXPECT_EQ("\"1\"", LoopbackHttpServer::headerOf(server.requests()[1], "If-None-Match"));
}

TEST_F(HttpOperationTest, FormIsPostedInOrderWithTheFileBytesTakenOver)
{
    server.respond(Reply(200, "{}"));
    request.SetListener(&listener);
    request.SetUrl(server.url("/upload.php").c_str());
    request.AddAttribute("title", "My Level");
    {
        // The array ends with this block, before Start, so the operation has to hold the bytes
        // itself.
        lang::Array<unsigned char> bytes;
        // The length is given because the content starts with a zero byte, where a plain C string
        // would end: 1 + 1 + 5 + 1 = 8 bytes.
        const std::string content("\0\x01level\xff", 8);
        bytes.resize(static_cast<int>(content.size()));
        std::copy(content.begin(), content.end(), bytes.begin());
        request.AddFile("plist", "level.plist", bytes, "application/octet-stream");
        EXPECT_EQ(0, bytes.size());
    }
    request.AddAttribute("empty", "");
    request.Start(false);
    EXPECT_TRUE(listener.last.completed);
    const LoopbackHttpServer::Request sent = server.requests().back();
    EXPECT_EQ(0u, sent.head.find("POST /upload.php "));
    const std::vector<test::FormPart> parts = test::FormParts(sent);
    ASSERT_EQ(3u, parts.size());
    EXPECT_EQ("title", parts[0].name);
    EXPECT_EQ("My Level", parts[0].data);
    EXPECT_EQ("plist", parts[1].name);
    EXPECT_EQ("level.plist", parts[1].fileName);
    EXPECT_EQ("application/octet-stream", parts[1].contentType);
    EXPECT_EQ(std::string("\0\x01level\xff", 8), parts[1].data);
    EXPECT_EQ("empty", parts[2].name);
    EXPECT_EQ("", parts[2].data);
}

TEST_F(HttpOperationTest, AsynchronousRequestReportsOnItsWorkerAndEndsIdle)
{
    server.respond(Reply(200, "async"));
    request.SetListener(&listener);
    request.SetUrl(server.url("/a.plist").c_str());
    request.Start(true);
    const std::vector<Outcome> outcomes = listener.reports.WaitFor(1);
    ASSERT_EQ(1u, outcomes.size());
    EXPECT_EQ("async", outcomes[0].body);
    // The report can arrive before the operation has turned Idle, so the state is polled, for
    // about 2 s at most (200 times 10 ms).
    for (int i = 0; i < 200 && request.GetState() != HttpOperation::Idle; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(HttpOperation::Idle, request.GetState());
}

TEST_F(HttpOperationTest, CancelWaitsForTheTransferAndReportsNothing)
{
    request.Cancel();
    EXPECT_EQ(HttpOperation::Idle, request.GetState());

    LoopbackHttpServer::Response slow = Reply(200, "late");
    slow.delayMilliseconds = 700;
    server.respond(slow);
    request.SetListener(&listener);
    request.SetUrl(server.url("/a.plist").c_str());
    request.Start(true);
    EXPECT_TRUE(request.IsRunning());
    const auto start = std::chrono::steady_clock::now();
    request.Cancel();
    // The reply is held back for 700 ms, so a Cancel that took over 300 ms has waited for the
    // transfer. The difference allows for time passed before the clock was started.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(HttpOperation::Idle, request.GetState());
    EXPECT_TRUE(listener.reports.WaitFor(1, 0).empty());
}

TEST_F(HttpOperationTest, SynchronousRequestInsideACallbackEndsBeforeStartReturns)
{
    server.respondTo("/first.plist", Reply(200, "first"));
    server.respondTo("/second.jpg", Reply(200, "second"));
    Listener inner;
    HttpOperation nested;
    std::promise<void> stepDone;
    std::future<void> stepEnded = stepDone.get_future();
    listener.then = [&] {
        nested.SetListener(&inner);
        nested.SetUrl(server.url("/second.jpg").c_str());
        nested.Start(false);
        EXPECT_EQ("second", inner.last.body);
        stepDone.set_value();
    };
    request.SetListener(&listener);
    request.SetUrl(server.url("/first.plist").c_str());
    request.Start(true);
    ASSERT_EQ(1u, listener.reports.WaitFor(1).size());
    ASSERT_EQ(1u, inner.reports.WaitFor(1).size());
    EXPECT_EQ("second", inner.reports.WaitFor(1)[0].body);
    // The step runs on the worker after both reports are filed: the nested request and its
    // listener, locals of this test, must outlive it.
    ASSERT_EQ(std::future_status::ready, stepEnded.wait_for(std::chrono::seconds(60)));
}

TEST(HttpUtils, AcceptsOkAndNotModifiedOnly)
{
    for (const int code : {-1, 0, 100, 201, 204, 301, 302, 303, 400, 404, 500})
        EXPECT_FALSE(HttpUtils::IsValidResponseCode(code)) << code;
    EXPECT_TRUE(HttpUtils::IsValidResponseCode(200));
    EXPECT_TRUE(HttpUtils::IsValidResponseCode(304));
}

TEST(HttpUtils, ParseHeaderFieldTakesTheFirstLineHoldingTheKey)
{
    // The key must match in case and be followed by a colon and a blank, but may stand within a
    // longer name: "X-ETag: other" comes first and gives "other". A missing field and an empty
    // value both give an empty string.
    const struct
    {
        const char* header;
        const char* name;
        const char* value;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nETag: \"v1\"\r\n\r\n", "ETag", "\"v1\""},
        {"HTTP/1.1 200 OK\r\nX-ETag: other\r\nETag: \"v1\"\r\n", "ETag", "other"},
        {"HTTP/1.1 200 OK\r\nLast-Modified: Sun, 27 Dec 2026 04:00:00 GMT\r\n", "Last-Modified",
         "Sun, 27 Dec 2026 04:00:00 GMT"},
        {"HTTP/1.1 200 OK\r\netag: lower\r\n", "ETag", ""},
        {"HTTP/1.1 200 OK\r\nETag:\"no blank\"\r\n", "ETag", ""},
        {"HTTP/1.1 200 OK\r\nETag: \r\n", "ETag", ""},
        {"", "ETag", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.value, HttpUtils::ParseHeaderField(c.header, c.name).c_str()) << c.header;
}

TEST(HttpUtils, SharedNamesAreShortPlainWords)
{
    // The two long rows differ by one character and mark the length limit. With an extension, what
    // is left after removing it must be a plain word: "abc.plist.plist" leaves "abc.plist",
    // refused for its dot, and ".plist" leaves nothing.
    const struct
    {
        const char* name;
        const char* extension;
        bool shared;
    } cases[] = {
        {"a", "", true},
        {"Level_01-b", "", true},
        {"0123456789012345678901234567890123456789012345678901234567890ab", "", true},
        {"0123456789012345678901234567890123456789012345678901234567890abc", "", false},
        {"", "", false},
        {"..", "", false},
        {"a/b", "", false},
        {"a.b", "", false},
        {"a b", "", false},
        {"caf\xc3\xa9", "", false},
        {"abc.plist", ".plist", true},
        {".plist", ".plist", false},
        {"abc", ".plist", false},
        {"abc.jpg", ".plist", false},
        {"../abc.plist", ".plist", false},
        {"abc.plist.plist", ".plist", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shared, HttpUtils::IsSharedName(c.name, c.extension)) << c.name;
}

} // namespace
