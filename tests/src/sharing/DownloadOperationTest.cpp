/*
 * Tests downloads against a loopback HTTP server: levels, solutions, solution lists and featured
 * packs, with the order and codes of their reports. A test sets the server's answers, starts a
 * download and waits until the delegate has logged the expected number of reports. The server's
 * requests then show what was fetched and with which headers, or that a refused name or pack led
 * to no further request. Side files, which make a request conditional, are written to a temporary
 * directory that serves as the data root.
 */
#include "sharing/DownloadOperation.h"

#include "SharingFixture.h"
#include "io/AppDataInputStream.h"
#include "sharing/DownloadOperationDelegate.h"
#include "shell/DeviceParams.h"

#include <string>
#include <vector>

namespace
{

using test::LoopbackHttpServer;

// Owns copies of what a callback could read from the operation, so that it can still be checked
// after the operation has gone on to its next file.
struct Report
{
    bool completed = false;
    long code = 0;
    DownloadOperation::Kind kind = DownloadOperation::Level;
    bool queueEmpty = true;
    std::string name;
    std::string fileName;
    std::string file;
    std::string thumbnail;
    std::string lastModified;
    std::string eTag;
    int solutions = 0;
    std::vector<std::string> featured;
    std::string packHash;
};

// Takes the length from the array, so the bytes need no terminator and zero bytes are kept.
std::string Text(const lang::Array<unsigned char>& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.size()));
}

// Copies what a report shows, since the record is refilled for the next file.
class Delegate : public DownloadOperationDelegate
{
public:
    void DownloadOperationCompleted(const DownloadOperation* operation, long code) override
    {
        reports.Add(Describe(*operation, true, code));
    }
    void DownloadOperationFailed(const DownloadOperation* operation, long code) override
    {
        reports.Add(Describe(*operation, false, code));
    }

    static Report Describe(const DownloadOperation& operation, bool completed, long code)
    {
        Report report;
        report.completed = completed;
        report.code = code;
        report.kind = operation.GetKind();
        // Taken at the time of the report: false as long as more files of the same download are
        // waiting.
        report.queueEmpty = operation.IsQueueEmpty();
        const DowloadLevelInfo& info = operation.GetDowloadLevelInfo();
        report.name = info.name.c_str();
        report.fileName = info.fileName.c_str();
        report.file = Text(info.fileData);
        report.thumbnail = Text(info.thumbnailData);
        report.lastModified = info.lastModified.c_str();
        report.eTag = info.eTag.c_str();
        report.solutions = operation.GetSolutions().size();
        for (const lang::String& uuid : operation.GetFeaturedLevels())
            report.featured.push_back(uuid.c_str());
        report.packHash = operation.GetFeaturedLevelsHash().c_str();
        return report;
    }

    test::ReportLog<Report> reports;
};

class DownloadOperationTest : public test::SharingFixture
{
protected:
    void SetUp() override
    {
        test::SharingFixture::SetUp();
        // The thumbnail setting is static, so its old value is kept for TearDown. With 350 the
        // thumbnail asked for ends in _175, half of it.
        savedThumbnailSize = zq::DeviceParams::LevelThumbProfile;
        zq::DeviceParams::LevelThumbProfile = 350;
        // Side files are looked for below this root, so the tests write them into the temporary
        // directory.
        io::AppDataInputStream::setRootPath(data.path().c_str());
        operation.SetDelegate(&delegate);
    }

    void TearDown() override
    {
        io::AppDataInputStream::setRootPath("");
        zq::DeviceParams::LevelThumbProfile = savedThumbnailSize;
        test::SharingFixture::TearDown();
    }

    test::TempDir data;
    int savedThumbnailSize = 0;
    Delegate delegate;
    // Declared after the delegate and so destroyed before it, as the operation holds a pointer to
    // the delegate.
    DownloadOperation operation{1};
};

TEST_F(DownloadOperationTest, LevelComesWithItsThumbnail)
{
    // The path is given without an ending: it stands for both the level's plist and its thumbnail.
    Serve("/android/abc", "enciphered level",
          "Last-Modified: Sun, 27 Dec 2026 04:00:00 GMT\r\nETag: \"e1\"\r\n");
    operation.DownloadLevel(server.url("/android/abc.plist").c_str());
    const std::vector<Report> reports = delegate.reports.WaitFor(1);
    ASSERT_EQ(1u, reports.size());
    EXPECT_TRUE(reports[0].completed);
    EXPECT_EQ(200, reports[0].code);
    EXPECT_EQ(DownloadOperation::Level, reports[0].kind);
    // A level asked for by its address has no name; the file name is the last part of the path.
    EXPECT_EQ("", reports[0].name);
    EXPECT_EQ("abc.plist", reports[0].fileName);
    EXPECT_EQ("enciphered level", reports[0].file);
    EXPECT_EQ("jpeg of /android/abc", reports[0].thumbnail);
    EXPECT_EQ("Sun, 27 Dec 2026 04:00:00 GMT", reports[0].lastModified);
    EXPECT_EQ("\"e1\"", reports[0].eTag);
    // The level is fetched first and its thumbnail second, and one report covers both.
    EXPECT_EQ((std::vector<std::string>{"/android/abc.plist", "/android/abc_175.jpg"}), Targets());
    for (const LoopbackHttpServer::Request& request : server.requests())
        EXPECT_EQ("Splendy Vemo", LoopbackHttpServer::headerOf(request, "User-Agent"));
}

TEST_F(DownloadOperationTest, MissingThumbnailFailsTheLevel)
{
    server.respondTo("/android/abc.plist", Reply(200, "level"));
    // Answers whatever has no answer of its own, here the thumbnail.
    server.respond(Reply(404, ""));
    operation.DownloadLevel(server.url("/android/abc.plist").c_str());
    // Waits for one report more than expected, so that a level reported twice would be noticed.
    const std::vector<Report> reports = delegate.reports.WaitFor(2, 3);
    ASSERT_EQ(1u, reports.size());
    EXPECT_FALSE(reports[0].completed);
    // The code is the thumbnail's, though the level itself came with 200.
    EXPECT_EQ(404, reports[0].code);
}

TEST_F(DownloadOperationTest, NamesUnfitForFilesAreAskedOfNobody)
{
    // One fault each: no name before the ending, another ending, no ending, an escaped character,
    // a name of 64 letters, another scheme, another host.
    const std::string addresses[] = {
        server.url("/android/.plist"),
        server.url("/android/abc.jpg"),
        server.url("/android/abc"),
        server.url("/android/a%2e.plist"),
        server.url("/android/") + std::string(64, 'a') + ".plist",
        "file:///etc/hostname.plist",
        "http://127.0.0.2:1/android/abc.plist",
    };
    for (const std::string& address : addresses)
    {
        // New for each address, so that a report cannot be taken for that of an earlier one.
        Delegate delegate;
        DownloadOperation operation(2);
        operation.SetDelegate(&delegate);
        operation.DownloadLevel(address.c_str());
        const std::vector<Report> reports = delegate.reports.WaitFor(1);
        ASSERT_EQ(1u, reports.size()) << address;
        EXPECT_FALSE(reports[0].completed) << address;
        // No request was made, so there is no HTTP status and the code stays 0.
        EXPECT_EQ(0, reports[0].code) << address;
    }
    EXPECT_EQ(0, server.requestCount());
}

TEST_F(DownloadOperationTest, SolutionListReportsTheListThenEachEntry)
{
    server.respond(Reply(404, ""));
    // Stars come both as text and as a number. The third id contains a path, and the fourth entry
    // is one more than the three asked for.
    server.respondTo("/friends.php?location_slug=classroom&level_slug=snip_snap&offset=0&num=3&count",
                     Reply(200, "[{\"player_id\":\"ann\",\"stars\":\"3\",\"url\":\"" + server.url("/s/ann") +
                                    "\"},{\"player_id\":\"bob\",\"stars\":2,\"url\":\"" +
                                    server.url("/s/bob") +
                                    "\"},{\"player_id\":\"../cy\",\"stars\":\"99999999999\",\"url\":\"" +
                                    server.url("/s/cy") + "\"},{\"player_id\":\"dan\",\"url\":\"x\"}]"));
    Serve("/s/ann", "ann's");
    Serve("/s/bob", "bob's");
    operation.DownloadSolutionList("classroom", "snip_snap", 0, 3, true);
    // One report for the list and one for each of the three entries taken from it.
    const std::vector<Report> reports = delegate.reports.WaitFor(4);
    ASSERT_EQ(4u, reports.size());
    EXPECT_EQ(DownloadOperation::SolutionList, reports[0].kind);
    EXPECT_TRUE(reports[0].completed);
    EXPECT_EQ(3, reports[0].solutions);
    EXPECT_FALSE(reports[0].queueEmpty);
    EXPECT_EQ("ann", reports[1].name);
    EXPECT_EQ("ann's", reports[1].file);
    EXPECT_FALSE(reports[1].queueEmpty);
    EXPECT_EQ("bob", reports[2].name);
    EXPECT_FALSE(reports[2].queueEmpty);
    // A player id that may not become a file name fails that entry only, and asks nobody.
    EXPECT_FALSE(reports[3].completed);
    EXPECT_EQ(0, reports[3].code);
    EXPECT_TRUE(reports[3].queueEmpty);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(DownloadOperation::Solution, reports[i].kind);
    const std::vector<std::string> targets = Targets();
    // The list, then a file and a thumbnail each for ann and bob.
    EXPECT_EQ(5u, targets.size());
    // Starts as true, so that only a lookup which finds no such header can make it false. The list
    // request goes out without the agent name, the file requests carry it.
    bool agent = true;
    LoopbackHttpServer::headerOf(server.requests().at(0), "User-Agent", &agent);
    EXPECT_FALSE(agent);
    EXPECT_EQ("Splendy Vemo", LoopbackHttpServer::headerOf(server.requests().at(1), "User-Agent"));
}

TEST_F(DownloadOperationTest, StarsAreReadByTheirLeadingDigitsWithoutOverflow)
{
    server.respond(Reply(404, ""));
    // The text 12abc gives 12, a plain number gives 0 because only text is read, twenty nines stop
    // at 2147483647, the largest int, and a missing value gives 0.
    server.respondTo(
        "/friends.php?location_slug=a&level_slug=b&offset=0&num=4&count",
        Reply(200, "[{\"stars\":\"12abc\"},{\"stars\":7},{\"stars\":\"99999999999999999999\"},{}]"));
    DownloadOperation list(3);
    struct Stars : DownloadOperationDelegate
    {
        void DownloadOperationCompleted(const DownloadOperation* operation, long) override
        {
            // Stars are taken from the list's own report only, and before log.Add, so that they
            // are complete once the test has seen the report.
            if (operation->GetKind() == DownloadOperation::SolutionList)
                for (const zq::SolutionInfo& solution : operation->GetSolutions())
                    stars.push_back(solution.stars);
            log.Add(0);
        }
        void DownloadOperationFailed(const DownloadOperation*, long) override { log.Add(0); }
        std::vector<int> stars;
        test::ReportLog<int> log;
    } stars;
    list.SetDelegate(&stars);
    list.DownloadSolutionList("a", "b", 0, 4, false);
    // The list and its four entries, which fail for want of an address but are still reported one
    // by one.
    ASSERT_EQ(5u, stars.log.WaitFor(5).size());
    EXPECT_EQ((std::vector<int>{12, 0, 2147483647, 0}), stars.stars);
}

TEST_F(DownloadOperationTest, SolutionWithASideFileIsAskedConditionally)
{
    // The side file holds two lines, the date of the last change and the entity tag, with no line
    // break after the second.
    data.write("Solutions/ann.plist.cache", "Sun, 27 Dec 2026 04:00:00 GMT\n\"e1\"");
    LoopbackHttpServer::Response notModified = Reply(304, "");
    server.respondTo("/s/ann.plist", notModified);
    operation.DownloadSolution(server.url("/s/ann.plist").c_str());
    // Asks for two so that an extra report would show.
    const std::vector<Report> reports = delegate.reports.WaitFor(2, 3);
    ASSERT_EQ(1u, reports.size());
    EXPECT_TRUE(reports[0].completed);
    // An unchanged solution counts as completed, and its thumbnail is not asked for either: the
    // server sees a single request.
    EXPECT_EQ(304, reports[0].code);
    EXPECT_EQ(DownloadOperation::Solution, reports[0].kind);
    ASSERT_EQ(1, server.requestCount());
    const LoopbackHttpServer::Request sent = server.requests()[0];
    EXPECT_EQ("Sun, 27 Dec 2026 04:00:00 GMT", LoopbackHttpServer::headerOf(sent, "If-Modified-Since"));
    EXPECT_EQ("\"e1\"", LoopbackHttpServer::headerOf(sent, "If-None-Match"));
}

TEST_F(DownloadOperationTest, SideFileOfAnotherShapeSendsNoCondition)
{
    // Only a side file of exactly two parts makes the request conditional. The break at the end of
    // the first case makes a third, empty part; in the second the date is empty, so its header is
    // sent without a value.
    const struct
    {
        const char* content;
        bool conditional;
        const char* modifiedSince;
    } cases[] = {
        {"a\nb\n", false, ""},
        {"\n\"e1\"", true, ""},
        {"only one", false, ""},
    };
    int file = 0;
    for (const auto& c : cases)
    {
        // A name of its own for each case keeps the side file of the one before out of play.
        const std::string name = "sol" + std::to_string(++file);
        data.write("Solutions/" + name + ".plist.cache", c.content);
        Serve("/s/" + name, "solution");
        Delegate delegate;
        DownloadOperation operation(4);
        operation.SetDelegate(&delegate);
        operation.DownloadSolution(server.url("/s/" + name + ".plist").c_str());
        ASSERT_EQ(1u, delegate.reports.WaitFor(1).size());
        bool present = false;
        // A solution takes two requests, file and thumbnail, so the file's is the last but one.
        const LoopbackHttpServer::Request sent = server.requests().at(server.requests().size() - 2);
        EXPECT_EQ(c.modifiedSince, LoopbackHttpServer::headerOf(sent, "If-Modified-Since", &present))
            << c.content;
        // An empty header and a missing one both read as empty text; only this flag tells them
        // apart.
        EXPECT_EQ(c.conditional, present) << c.content;
    }
}

TEST_F(DownloadOperationTest, PackOfNineFetchesEight)
{
    server.respondTo("/most-splendy.php", Reply(200, PackOf(9)));
    // The stored hash differs from the pack's week52, so the pack counts as new.
    operation.DownloadFeaturedLevelsPack("week51");
    const std::vector<Report> reports = delegate.reports.WaitFor(9, 30);
    ASSERT_EQ(9u, reports.size());
    // The levels are reported in pack order, and the pack itself comes last, once the eighth is
    // there.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(DownloadOperation::FeaturedLevel, reports[i].kind);
        EXPECT_TRUE(reports[i].completed);
        EXPECT_EQ("level " + std::to_string(i + 1), reports[i].file);
    }
    EXPECT_EQ(DownloadOperation::FeaturedLevelsPack, reports[8].kind);
    EXPECT_TRUE(reports[8].completed);
    EXPECT_EQ(8u, reports[8].featured.size());
    EXPECT_EQ("week52", reports[8].packHash);
    // One request for the pack and two for each of the eight levels: 1 + 8 * 2 = 17.
    EXPECT_EQ(17, server.requestCount());
    bool agent = true;
    LoopbackHttpServer::headerOf(server.requests().at(0), "User-Agent", &agent);
    EXPECT_FALSE(agent);
}

TEST_F(DownloadOperationTest, PackIsRefusedWithoutFetchingAnything)
{
    // A pack too small or already stored is turned down with the code of the answer, 200; one
    // whose hash cannot serve as a name gives 0.
    const struct
    {
        const char* what;
        int levels;
        std::string hash;
        const char* stored;
        long code;
    } cases[] = {
        {"seven levels", 7, "week52", "week51", 200},
        {"the stored hash", 9, "week52", "week52", 200},
        {"a hash unfit for a name", 9, "../week52", "week51", 0},
        {"an empty hash", 9, "", "week51", 0},
    };
    for (const auto& c : cases)
    {
        server.respondTo("/most-splendy.php", Reply(200, PackOf(c.levels, c.hash)));
        Delegate delegate;
        DownloadOperation operation(5);
        operation.SetDelegate(&delegate);
        // The server is shared by the cases, so requests are counted from here: the pack's own is
        // the only one added.
        const int before = server.requestCount();
        operation.DownloadFeaturedLevelsPack(c.stored);
        const std::vector<Report> reports = delegate.reports.WaitFor(1);
        ASSERT_EQ(1u, reports.size()) << c.what;
        EXPECT_FALSE(reports[0].completed) << c.what;
        EXPECT_EQ(c.code, reports[0].code) << c.what;
        EXPECT_EQ(DownloadOperation::FeaturedLevelsPack, reports[0].kind) << c.what;
        EXPECT_EQ(before + 1, server.requestCount()) << c.what;
    }
    server.respondTo("/most-splendy.php", Reply(200, "not json"));
    operation.DownloadFeaturedLevelsPack("");
    ASSERT_EQ(1u, delegate.reports.WaitFor(1).size());
    // The log still holds its one report, so waiting again returns at once. A body that cannot be
    // parsed is reported with the status it came with.
    EXPECT_EQ(200, delegate.reports.WaitFor(1)[0].code);
}

TEST_F(DownloadOperationTest, FailingThirdLevelEndsThePack)
{
    server.respondTo("/most-splendy.php", Reply(200, PackOf(8)));
    server.respondTo("/android/u3.plist", Reply(500, ""));
    operation.DownloadFeaturedLevelsPack("");
    // Two levels, the failed third and then the pack, which ends there without trying the rest.
    const std::vector<Report> reports = delegate.reports.WaitFor(4, 30);
    ASSERT_EQ(4u, reports.size());
    EXPECT_TRUE(reports[0].completed);
    EXPECT_TRUE(reports[1].completed);
    EXPECT_FALSE(reports[2].completed);
    EXPECT_EQ(500, reports[2].code);
    EXPECT_EQ(DownloadOperation::FeaturedLevelsPack, reports[3].kind);
    EXPECT_FALSE(reports[3].completed);
    // Only the levels that arrived before the failure are listed.
    EXPECT_EQ((std::vector<std::string>{"u1", "u2"}), reports[3].featured);
    // The pack, two requests each for u1 and u2, and one for u3, whose thumbnail is not asked for:
    // 1 + 4 + 1 = 6.
    EXPECT_EQ(6, server.requestCount());
}

TEST_F(DownloadOperationTest, PackLevelElsewhereOrBadlyNamedFailsThePack)
{
    // Three entries unfit in one way each: another host, a uuid with a path in it, a player id
    // with a slash.
    const std::string elsewhere =
        "{\"data_server\":\"127.0.0.2:80\",\"player_id\":\"android\",\"uuid\":\"u9\"}";
    const std::string badUuid =
        "{\"data_server\":\"" + server.url("").substr(7) + "\",\"player_id\":\"android\",\"uuid\":\"../u9\"}";
    const std::string badPlayer =
        "{\"data_server\":\"" + server.url("").substr(7) + "\",\"player_id\":\"a/b\",\"uuid\":\"u9\"}";
    for (const std::string& first : {elsewhere, badUuid, badPlayer})
    {
        std::string pack = PackOf(8);
        // Put in right after the opening bracket, so the unfit entry comes before the eight good
        // ones.
        pack.insert(pack.find('[') + 1, first + ",");
        server.respondTo("/most-splendy.php", Reply(200, pack));
        Delegate delegate;
        DownloadOperation operation(6);
        operation.SetDelegate(&delegate);
        const int before = server.requestCount();
        operation.DownloadFeaturedLevelsPack("");
        const std::vector<Report> reports = delegate.reports.WaitFor(2);
        // The level fails first with code 0, nothing having been asked, and the pack fails after
        // it.
        ASSERT_EQ(2u, reports.size()) << first;
        EXPECT_EQ(0, reports[0].code) << first;
        EXPECT_FALSE(reports[1].completed) << first;
        EXPECT_TRUE(reports[1].featured.empty()) << first;
        // The good levels behind the unfit one are not fetched: the pack's request is the only
        // one.
        EXPECT_EQ(before + 1, server.requestCount()) << first;
    }
}

} // namespace
