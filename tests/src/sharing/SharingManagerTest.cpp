/*
 * Exercises the process-wide SharingManager from both sides: who its two delegate lists call, and
 * what its downloads, uploads and purges leave on disk. The first group of tests calls Notify
 * directly, with a second thread in one of them. The transfer tests run real requests against a
 * loopback server; a delegate on both lists records the reports, the tests wait for them by count,
 * and then compare the stored files and lists. Manager, data root paths and thumbnail size outlive
 * a test, so each transfer test sets them up afresh, undoes its changes and waits for what it
 * started.
 */
#include "sharing/SharingManager.h"

#include "Containers/DataDictionary.h"
#include "SharingFixture.h"
#include "gr/SurfaceFormat.h"
#include "img/ImageWriter.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/ScopedLock.h"
#include "play/ImageData.h"
#include "screens/levels/LevelBrowserTiles.h"
#include "sharing/DownloadOperation.h"
#include "sharing/UploadOperation.h"
#include "shell/DeviceParams.h"
#include "support/ActivityFixture.h"
#include "world/levels/LevelLayout.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Calls = std::vector<std::string>;

// A screen following sharing, as the screens do: it leaves both lists first thing as it is destroyed.
class RecordingDelegate : public SharingManagerDelegate
{
public:
    // The log is held by reference, so it must outlive the delegate. The tests pass the fixture's
    // member, which is destroyed after the delegates local to the test body. The name is copied
    // into a string.
    RecordingDelegate(Calls& calls, const char* name) : m_calls(calls), m_name(name) {}
    ~RecordingDelegate() override
    {
        // Leaves both lists whichever it joined, since removing a delegate from a list that does
        // not hold it changes nothing. It happens while the members are still whole, before the
        // base destructor runs.
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
    }

    void LevelUploadBegins() override { m_calls.push_back(m_name + " LevelUploadBegins"); }
    void LevelDownloadBegins() override { m_calls.push_back(m_name + " LevelDownloadBegins"); }
    void LevelDownloadError(ErrorType error) override
    {
        // The error is written as its number, so ErrorAlreadyDownloaded gives a line ending in 1.
        m_calls.push_back(m_name + " LevelDownloadError " + std::to_string(error));
    }

private:
    Calls& m_calls;
    std::string m_name;
};

// Deliberately has no set-up: the manager is shared by the whole process, so what keeps one test
// from reaching the next is that its delegates leave the lists as they go out of scope.
class SharingManagerTest : public ::testing::Test
{
protected:
    static SharingManager& manager() { return *SharingManager::Instance(); }
    Calls calls;
};

TEST_F(SharingManagerTest, OneManagerLivesForTheProcess)
{
    EXPECT_EQ(SharingManager::Instance(), SharingManager::Instance());
}

TEST_F(SharingManagerTest, EachListCallsEveryDelegateOnceInTheOrderOfAdding)
{
    RecordingDelegate first(calls, "first");
    RecordingDelegate second(calls, "second");
    // Four adds leave two entries in the download list. second goes in, then first; the repeated
    // second keeps its earlier place, and the add under type 7 finds first already there. Hence
    // second is called before first, once each.
    manager().AddDelegate(&second, SharingManager::DelegateDownload);
    manager().AddDelegate(&first, SharingManager::DelegateDownload);
    manager().AddDelegate(&second, SharingManager::DelegateDownload);
    // Any value but the upload list's names the download list.
    manager().AddDelegate(&first, static_cast<SharingManager::DelegateType>(7));
    // The lists are separate: first is now in both, second in the download list alone, so the
    // upload notification below gives a single line.
    manager().AddDelegate(&first, SharingManager::DelegateUpload);

    // Notify takes a pointer to the interface's method and passes on the arguments after it, here
    // the error that the delegate logs as 1.
    manager().Notify(SharingManager::DelegateDownload, &SharingManagerDelegate::LevelDownloadError,
                     ErrorAlreadyDownloaded);
    manager().Notify(SharingManager::DelegateUpload, &SharingManagerDelegate::LevelUploadBegins);
    EXPECT_EQ(calls, (Calls{"second LevelDownloadError 1", "first LevelDownloadError 1",
                            "first LevelUploadBegins"}));

    calls.clear();
    // Two ways of not being in a list: stranger was added to neither, and second is missing from
    // the upload list though it is in the download list. The second removal must not touch the
    // download entry.
    RecordingDelegate stranger(calls, "stranger");
    manager().RemoveDelegate(&stranger, SharingManager::DelegateDownload);
    manager().RemoveDelegate(&second, SharingManager::DelegateUpload);
    manager().Notify(SharingManager::DelegateDownload, &SharingManagerDelegate::LevelDownloadBegins);
    EXPECT_EQ(calls, (Calls{"second LevelDownloadBegins", "first LevelDownloadBegins"}))
        << "removing a delegate a list does not hold changes nothing";

    calls.clear();
    manager().RemoveDelegate(&second, SharingManager::DelegateDownload);
    manager().Notify(SharingManager::DelegateDownload, &SharingManagerDelegate::LevelDownloadBegins);
    EXPECT_EQ(calls, (Calls{"first LevelDownloadBegins"}));
}

TEST_F(SharingManagerTest, ADelegateThatForgetsToLeaveIsTakenOutAsItDies)
{
    {
        // The bare interface's destructor is the net.
        auto forgetful = std::make_unique<SharingManagerDelegate>();
        // Joins both lists and calls no RemoveDelegate, so the destructor at the end of this scope
        // has two entries to take out. The scope must close before the notifications, or they
        // would reach a live object and show nothing.
        manager().AddDelegate(forgetful.get(), SharingManager::DelegateUpload);
        manager().AddDelegate(forgetful.get(), SharingManager::DelegateDownload);
    }
    // A destroyed delegate reached here would be a use after free under the sanitizers.
    manager().Notify(SharingManager::DelegateUpload, &SharingManagerDelegate::LevelUploadBegins);
    manager().Notify(SharingManager::DelegateDownload, &SharingManagerDelegate::LevelDownloadBegins);
}

// A view that follows downloads and counts what reaches it after it began to die.
class DyingView : public SharingManagerDelegate
{
public:
    // Joining comes last, in the body: from that moment the worker thread may call
    // LevelDownloadBegins, and by then the counters and the flag have been initialised.
    explicit DyingView(std::atomic<int>& lateCalls) : m_lateCalls(lateCalls)
    {
        SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateDownload);
    }
    ~DyingView() override
    {
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
        // Set after the removals, not before. A report may rightly be running while RemoveDelegate
        // is being called; only one that sees the flag after the view has left the lists counts as
        // late. Raising the flag first would count permitted reports as errors.
        m_gone = true;
    }

    void LevelDownloadBegins() override
    {
        if (m_gone)
        {
            ++m_lateCalls;
        }
        ++m_calls;
    }

    // Atomic because the worker raises it in a report while the test thread polls it.
    std::atomic<int> m_calls{0};

private:
    // Lives in the test, not in the view, so that the count can still be read after all views are
    // gone.
    std::atomic<int>& m_lateCalls;
    std::atomic<bool> m_gone{false};
};

TEST_F(SharingManagerTest, NoReportReachesAViewOnceItsDestructorHasLeftTheLists)
{
    // The worker captures these three by reference, so it has to be joined before they go out of
    // scope.
    std::atomic<bool> stop{false};
    std::atomic<int> lateCalls{0};
    std::atomic<int> notifications{0};
    std::thread worker(
        [&]
        {
            while (!stop)
            {
                SharingManager::Instance()->Notify(SharingManager::DelegateDownload,
                                                   &SharingManagerDelegate::LevelDownloadBegins);
                ++notifications;
            }
        });
    int reached = 0;
    for (int i = 0; i < 2000; ++i)
    {
        // Held by pointer so that the destructor runs at the reset below, while the worker keeps
        // notifying.
        auto view = std::make_unique<DyingView>(lateCalls);
        // Wait for some report to reach it now and then, so that destruction meets a running report.
        while (i % 100 == 0 && view->m_calls == 0)
        {
            std::this_thread::yield();
        }
        // Counts views that got at least one report. The wait above applies to i = 0, 100, ...
        // 1900, which is 20 views, so the total cannot end below 20 however the threads are
        // scheduled. Without that floor a run in which no report met a view would pass unnoticed.
        reached += view->m_calls > 0 ? 1 : 0;
        view.reset();
    }
    // Stop, then join, then read: after the join no report can still be running that might raise
    // lateCalls.
    stop = true;
    worker.join();
    EXPECT_EQ(lateCalls, 0);
    EXPECT_GE(reached, 20);
    EXPECT_GT(notifications, 0);
}

using test::LoopbackHttpServer;
using Lines = std::vector<std::string>;

// One call of a delegate, with the thread it came on, so that tests can tell a report made inside
// the caller's own call from one made by a worker.
struct Report
{
    std::string line;
    std::thread::id thread;
};

std::string FileOf(const DownloadOperation* operation)
{
    // Begins with a space so that it can be appended to a report's name, giving for example
    // "LevelDownloadCompleted abc.plist".
    return std::string(" ") + operation->GetDowloadLevelInfo().fileName.c_str();
}

// Every report of both lists as a line: the report's name and, for a download, the file it is about.
class Delegate : public SharingManagerDelegate
{
public:
    void LevelUploadBegins() override { Add("LevelUploadBegins"); }
    void SolutionUploadBegins() override { Add("SolutionUploadBegins"); }
    void LevelDownloadBegins() override { Add("LevelDownloadBegins"); }
    void SolutionDownloadBegins() override { Add("SolutionDownloadBegins"); }
    void FeaturedLevelsPackDownloadBegins() override { Add("FeaturedLevelsPackDownloadBegins"); }
    // Reports about a list or a whole pack leave the operation unread, as their line carries no
    // file name.
    void SolutionListDownloadCompleted(const DownloadOperation*) override
    {
        Add("SolutionListDownloadCompleted");
    }
    void SolutionListDownloadFailed(const DownloadOperation*) override { Add("SolutionListDownloadFailed"); }
    void FeaturedLevelsPackDownloadCompleted(const DownloadOperation*) override
    {
        Add("FeaturedLevelsPackDownloadCompleted");
    }
    void FeaturedLevelsPackDownloadFailed(const DownloadOperation*) override
    {
        Add("FeaturedLevelsPackDownloadFailed");
    }
    void LevelDownloadError(ErrorType error) override { Add("LevelDownloadError " + std::to_string(error)); }
    void LevelUploadCompleted(const UploadOperation*) override { Add("LevelUploadCompleted"); }
    void LevelUploadFailed(const UploadOperation*) override { Add("LevelUploadFailed"); }
    void SolutionUploadCompleted(const UploadOperation*) override { Add("SolutionUploadCompleted"); }
    void SolutionUploadFailed(const UploadOperation*) override { Add("SolutionUploadFailed"); }
    void LevelDownloadCompleted(const DownloadOperation* operation) override
    {
        Add("LevelDownloadCompleted" + FileOf(operation));
    }
    void LevelDownloadFailed(const DownloadOperation* operation) override
    {
        Add("LevelDownloadFailed" + FileOf(operation));
    }
    void FeaturedLevelDownloadCompleted(const DownloadOperation* operation) override
    {
        Add("FeaturedLevelDownloadCompleted" + FileOf(operation));
    }
    void FeaturedLevelDownloadFailed(const DownloadOperation* operation) override
    {
        Add("FeaturedLevelDownloadFailed" + FileOf(operation));
    }
    void SolutionDownloadCompleted(const DownloadOperation* operation) override
    {
        Add("SolutionDownloadCompleted" + FileOf(operation));
    }
    void SolutionDownloadFailed(const DownloadOperation* operation) override
    {
        Add("SolutionDownloadFailed" + FileOf(operation));
    }

    // The count runs from the start of the test, not from the last call, and the result holds the
    // earlier lines too. After one download with two reports, the end of the second is
    // WaitFor(4).at(3). Using at() on the result makes a missing report throw instead of reading
    // past the end.
    Lines WaitFor(size_t count, int seconds = 20)
    {
        Lines lines;
        for (const Report& report : reports.WaitFor(count, seconds))
            lines.push_back(report.line);
        return lines;
    }

    test::ReportLog<Report> reports;

private:
    // Takes the thread id here, inside the report itself, because it is the reporting thread that
    // matters and not the one that later reads the log.
    void Add(const std::string& line) { reports.Add({line, std::this_thread::get_id()}); }
};

// A baseline JPEG of 16 x 16 pixels; claiming 16384 x 16384 in its frame header when huge, a thousand
// bytes that a decoder would turn into gigabytes.
std::string Thumbnail(bool huge)
{
    // Four bytes for each of the 256 pixels, 1024 in all, each 0x80.
    std::vector<unsigned char> pixels(16 * 16 * 4, 0x80);
    lang::Array<unsigned char> bytes;
    io::ByteArrayOutputStream out(&bytes);
    img::ImageWriter::writeJPG(&out, pixels.data(), 16, 16, gr::SurfaceFormat(), 90);
    std::string file(bytes.begin(), bytes.end());
    // Finds the baseline frame marker and steps over its two bytes. A two-byte length and one byte
    // of precision follow, so the height starts at frame + 3 and the width at frame + 5.
    const size_t frame = file.find("\xFF\xC0") + 2;
    for (const size_t at : {frame + 3, frame + 5})
        if (huge)
        {
            // Sizes are stored high byte first, so 0x40 0x00 reads as 64 * 256 = 16384. Only these
            // four bytes change; the picture data still belongs to 16 x 16 pixels.
            file[at] = '\x40';
            file[at + 1] = '\x00';
        }
    return file;
}

// The manager over a fresh data directory and the loopback server, followed by a delegate on both
// lists. Every test waits for the end of what it started, since the manager outlives the test.
class SharingManagerTransfers : public test::SharingFixtureOn<test::ActivityFixture>
{
protected:
    void SetUp() override
    {
        // The base goes first, as the lines below already use the data directory it provides.
        test::SharingFixtureOn<test::ActivityFixture>::SetUp();
        // A static that code outside this test reads too, so the old value is kept for TearDown.
        savedThumbnailSize = zq::DeviceParams::LevelThumbProfile;
        zq::DeviceParams::LevelThumbProfile = 350;
        io::AppDataInputStream::setRootPath(data.path().c_str());
        io::AppDataOutputStream::setRootPath(data.path().c_str());
        for (const char* const folder : {"Downloaded", "Featured", "Solutions", "State/Profile0"})
            std::filesystem::create_directories(data.file(folder));
        // The manager outlives the tests: the start-up purge over the fresh folder forgets the cached
        // solutions an earlier test listed.
        manager.InvalidateCachedSolutions();
        // The delegate joins both lists, so uploads and downloads share one log and one running
        // count.
        manager.AddDelegate(&delegate, SharingManager::DelegateUpload);
        manager.AddDelegate(&delegate, SharingManager::DelegateDownload);
    }

    void TearDown() override
    {
        // The delegate leaves while it is still whole, and the base is torn down last, after the
        // root paths no longer point into the test's data directory.
        manager.RemoveDelegate(&delegate, SharingManager::DelegateUpload);
        manager.RemoveDelegate(&delegate, SharingManager::DelegateDownload);
        io::AppDataInputStream::setRootPath("");
        io::AppDataOutputStream::setRootPath("");
        zq::DeviceParams::LevelThumbProfile = savedThumbnailSize;
        test::SharingFixtureOn<test::ActivityFixture>::TearDown();
    }

    // A data-directory list of the names, each with its level file and thumbnail.
    void Store(const char* folder, const Lines& names, const std::string& listName = "")
    {
        // Starts from an empty list on each call, so storing again replaces the folder's list
        // instead of adding to it. Files written by an earlier call stay on disk.
        zq::LocationInfo location;
        std::strcpy(location.name, listName.c_str());
        for (const std::string& name : names)
        {
            // A failed assertion leaves this helper only; the test that called it goes on.
            ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(location, name.c_str()));
            data.write(std::string(folder) + "/" + name + ".plist", "stored " + name);
            data.write(std::string(folder) + "/" + name + "_175.jpg", "stored jpeg " + name);
        }
        ASSERT_TRUE(zq::LocationInfoUtils::Save(location, folder));
    }

    // Reads the list from disk anew at each call, so it shows what was really saved. The load's
    // result is not checked: where no list was saved, callers see a levelCount of 0.
    static std::unique_ptr<zq::LocationInfo> Listed(const char* folder)
    {
        std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
        zq::LocationInfoUtils::LoadFromDocs(*location, folder);
        return location;
    }

    static Lines Names(const zq::LocationInfo& location)
    {
        Lines names;
        for (int i = 0; i < location.levelCount; ++i)
            names.push_back(location.levels[i]);
        return names;
    }

    // Deletes run in the background.
    bool EventuallyGone(const std::string& name) const
    {
        // Polls up to 300 times with 10 ms between, about 3 seconds, and stops as soon as the file
        // has gone. The last look at the disk decides the result.
        for (int i = 0; i < 300 && std::filesystem::exists(data.file(name)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !std::filesystem::exists(data.file(name));
    }

    // Built once and then shared, so the bytes served and the bytes later compared with the stored
    // file are the same.
    static const std::string& Level()
    {
        static const std::string level = ChapterLevelFile();
        return level;
    }

    SharingManager& manager = *SharingManager::Instance();
    // New for every test, so its reports are counted from zero even though the manager is shared.
    Delegate delegate;
    int savedThumbnailSize = 0;
};

TEST_F(SharingManagerTransfers, LevelLinkIsRefusedWithoutARequestWhenPresentOrFull)
{
    // Fills the list with level0 to level95. At 96 entries the next level is refused, with error 2
    // where a name already present gives error 1.
    Lines full;
    for (int i = 0; i < 96; ++i)
        full.push_back("level" + std::to_string(i));
    const struct
    {
        const char* what;
        Lines stored;
        std::string error;
    } cases[] = {
        {"the name in another case", {"other", "mylevel"}, "LevelDownloadError 1"},
        {"96 levels", full, "LevelDownloadError 2"},
    };
    for (const auto& c : cases)
    {
        Store("Downloaded", c.stored);
        test::ReportLog<Report>& reports = delegate.reports;
        // Waiting for zero reports gives the number there so far, as the log is shared by both
        // cases.
        const size_t before = reports.WaitFor(0).size();
        EXPECT_EQ(-1, manager.DownloadLevel(server.url("/android/MyLevel.plist").c_str())) << c.what;
        // One report more and no other: a refused link must not be announced with
        // LevelDownloadBegins. A second is ample, since the refusal is reported before
        // DownloadLevel returns.
        const std::vector<Report> now = reports.WaitFor(before + 1, 1);
        ASSERT_EQ(before + 1, now.size()) << c.what;
        EXPECT_EQ(c.error, now.back().line) << c.what;
        EXPECT_EQ(std::this_thread::get_id(), now.back().thread) << "told on the caller's thread";
    }
    // Both refusals are decided from the stored list alone, before the server is asked for the
    // level or its thumbnail.
    EXPECT_EQ(0, server.requestCount());
}

TEST_F(SharingManagerTransfers, LevelByAddressIsStoredAsServedAndListed)
{
    Store("Downloaded", {"older"});
    Serve("/android/abc", Level());
    // A real JPEG, since a thumbnail that is none would be left out and there would be nothing to
    // compare below.
    server.respondTo("/android/abc_175.jpg", Reply(200, Thumbnail(false)));
    const int id = manager.DownloadLevel(server.url("/android/abc.plist").c_str());
    EXPECT_GT(id, 0);
    EXPECT_EQ((Lines{"LevelDownloadBegins", "LevelDownloadCompleted abc.plist"}), delegate.WaitFor(2));
    EXPECT_EQ(Level(), test::TempDir::read(data.file("Downloaded/abc.plist")));
    EXPECT_EQ(Thumbnail(false), test::TempDir::read(data.file("Downloaded/abc_175.jpg")));
    // The stored name is the last part of the address without its extension, and the new level
    // goes to the end of the list.
    EXPECT_EQ((Lines{"older", "abc"}), Names(*Listed("Downloaded")));
    EXPECT_EQ("Downloaded/abc.plist", std::string(GetLevelFileName("Downloaded", "abc").c_str()));
    EXPECT_EQ("Downloaded/abc_175.jpg", std::string(GetThumbFileName("Downloaded", "abc").c_str()));

    // The name arrived meanwhile: the fetched level is not stored.
    Serve("/android/def", Level());
    // Operation numbers are handed out in sequence, so the next download gets the one after the
    // first.
    EXPECT_EQ(id + 1, manager.DownloadLevel(server.url("/android/def.plist").c_str()));
    Store("Downloaded", {"older", "abc", "DEF"});
    // The fourth report: two belong to abc, the third announces def, and the error then ends def's
    // download in place of a completed or failed report. Error 1 although the list says DEF,
    // because names are compared without regard to case.
    EXPECT_EQ("LevelDownloadError 1", delegate.WaitFor(4).at(3));
    EXPECT_EQ("stored DEF", test::TempDir::read(data.file("Downloaded/DEF.plist")));
    EXPECT_FALSE(std::filesystem::exists(data.file("Downloaded/def.plist")));
}

TEST_F(SharingManagerTransfers, PackRequestWhileOneRunsIsRefusedSilently)
{
    server.respondTo("/most-splendy.php", Reply(200, PackOf(8, "week52", Level())));
    EXPECT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    // Refused with -1 and no report. A report for it would shift the places checked below, where
    // the first level follows directly after the single Begins.
    EXPECT_EQ(-1, manager.DownloadFeaturedLevelsPack());
    // A pack of 8 makes 10 reports: one for the beginning, eight for the levels and one for the
    // end at index 9.
    const Lines stored = delegate.WaitFor(10);
    ASSERT_EQ(10u, stored.size());
    EXPECT_EQ("FeaturedLevelsPackDownloadBegins", stored[0]);
    EXPECT_EQ("FeaturedLevelDownloadCompleted u1.plist", stored[1]);
    EXPECT_EQ("FeaturedLevelsPackDownloadCompleted", stored[9]);

    // The same pack again is refused by the operation, and the request after that runs.
    EXPECT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    // The refused pack adds just a Begins and a Failed, 10 + 2 = 12, with no level reported in
    // between.
    EXPECT_EQ("FeaturedLevelsPackDownloadFailed", delegate.WaitFor(12).at(11));
    EXPECT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    // Two more reports from the third request. Waiting for them also keeps the transfer from
    // running on into the next test.
    EXPECT_EQ(14u, delegate.WaitFor(14).size());
}

TEST_F(SharingManagerTransfers, NewPackReplacesTheLevelsItNoLongerHolds)
{
    // A stored name in another case is the pack's level all the same.
    Store("Featured", {"old1", "U1", "old2", "u2", "old3", "u3", "old4", "old5"}, "week51");
    server.respondTo("/most-splendy.php", Reply(200, PackOf(8, "week52", Level())));
    ASSERT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    // Still 10 reports although three of the eight levels were already stored: a level that needs
    // no writing is reported as completed too.
    const Lines reports = delegate.WaitFor(10);
    ASSERT_EQ(10u, reports.size());
    EXPECT_EQ("FeaturedLevelsPackDownloadCompleted", reports[9]);
    const std::unique_ptr<zq::LocationInfo> featured = Listed("Featured");
    // The five levels the pack lacks are dropped, the three it shares keep their order and their
    // spelling, and u4 to u8 are added behind them.
    EXPECT_EQ((Lines{"U1", "u2", "u3", "u4", "u5", "u6", "u7", "u8"}), Names(*featured));
    EXPECT_STREQ("week52", featured->name);
    EXPECT_EQ("stored U1", test::TempDir::read(data.file("Featured/U1.plist"))) << "kept, not written again";
    EXPECT_FALSE(std::filesystem::exists(data.file("Featured/u1.plist")));
    EXPECT_EQ(Level(), test::TempDir::read(data.file("Featured/u4.plist")));
    EXPECT_FALSE(std::filesystem::exists(data.file("Featured/u8_175.jpg")))
        << "a thumbnail that is no JPEG is left out";
    for (const char* const old : {"old1", "old2", "old3", "old4", "old5"})
    {
        EXPECT_TRUE(EventuallyGone(std::string("Featured/") + old + ".plist")) << old;
        EXPECT_TRUE(EventuallyGone(std::string("Featured/") + old + "_175.jpg")) << old;
    }
    // Progress is filed under the list's name, so the new pack gets a file of its own,
    // week52.plist, and starts unvisited.
    zq::LocationState progress;
    zq::LocationStateUtils::Load(progress, *featured, 0);
    EXPECT_FALSE(progress.visited);
    EXPECT_TRUE(std::filesystem::exists(data.file("State/Profile0/week52.plist")));
}

TEST_F(SharingManagerTransfers, PackWhoseThirdLevelFailsKeepsTheStoredPack)
{
    Store("Featured", {"old1", "old2"}, "week51");
    server.respondTo("/most-splendy.php", Reply(200, PackOf(8, "week52", Level())));
    server.respondTo("/android/u3.plist", Reply(500, ""));
    ASSERT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    // The failed fetch ends the pack at once: u4 to u8 get no report, so there are 5 instead of
    // 10.
    const Lines reports = delegate.WaitFor(5);
    EXPECT_EQ((Lines{"FeaturedLevelsPackDownloadBegins", "FeaturedLevelDownloadCompleted u1.plist",
                     "FeaturedLevelDownloadCompleted u2.plist", "FeaturedLevelDownloadFailed u3.plist",
                     "FeaturedLevelsPackDownloadFailed"}),
              reports);
    const std::unique_ptr<zq::LocationInfo> featured = Listed("Featured");
    // Levels fetched before the failure stay listed behind the old ones, but the list keeps the
    // name week51. The name and the removal of old levels change only when a pack is complete.
    EXPECT_EQ((Lines{"old1", "old2", "u1", "u2"}), Names(*featured));
    EXPECT_STREQ("week51", featured->name);
    EXPECT_TRUE(std::filesystem::exists(data.file("Featured/old1.plist")));
    EXPECT_GT(manager.DownloadFeaturedLevelsPack(), 0) << "the next request runs";
    server.respondTo("/android/u3.plist", Reply(200, Level()));
    // 5 reports from the failed pack and 10 from this one, which reports u1 and u2 again though
    // they are stored, put the end at index 14.
    EXPECT_EQ("FeaturedLevelsPackDownloadCompleted", delegate.WaitFor(15).at(14));
}

TEST_F(SharingManagerTransfers, WriteThatThrowsEndsTheDownloadAsFailed)
{
    // A folder where the temporary file must go makes the write throw.
    std::filesystem::create_directories(data.file("Downloaded/abc.plist.tmp"));
    Serve("/android/abc", Level());
    ASSERT_GT(manager.DownloadLevel(server.url("/android/abc.plist").c_str()), 0);
    // Files are written under a .tmp name first. When that fails the download must still end with
    // a report, and the level must not be listed.
    EXPECT_EQ((Lines{"LevelDownloadBegins", "LevelDownloadFailed abc.plist"}), delegate.WaitFor(2));
    EXPECT_EQ(0, Listed("Downloaded")->levelCount);

    std::filesystem::create_directories(data.file("Featured/u2.plist.tmp"));
    server.respondTo("/most-splendy.php", Reply(200, PackOf(8, "week52", Level())));
    ASSERT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    // 2 reports from the single level and 10 from the pack. Unlike a failed fetch, a failed write
    // does not stop the pack: the other levels are still fetched, and the failure of the whole
    // comes at the end.
    const Lines reports = delegate.WaitFor(12);
    ASSERT_EQ(12u, reports.size());
    // Index 4 is u2: two reports of the earlier level, then the pack's Begins and u1.
    EXPECT_EQ("FeaturedLevelDownloadFailed u2.plist", reports[4]);
    EXPECT_EQ("FeaturedLevelsPackDownloadFailed", reports[11]) << "a pack with a level missing is not taken";
    EXPECT_STREQ("", Listed("Featured")->name);
    EXPECT_GT(manager.DownloadFeaturedLevelsPack(), 0) << "the pack flag was cleared";
    // The blocking folder is still in place, so this pack fails the same way: 12 + 10 = 22
    // reports, the last at index 21.
    EXPECT_EQ("FeaturedLevelsPackDownloadFailed", delegate.WaitFor(22).at(21));
}

TEST_F(SharingManagerTransfers, SolutionIsCachedUntilTheStartUpPurge)
{
    // The two headers are what a later request can be checked against; they are stored in
    // ann.plist.cache, one to a line, the date first.
    Serve("/s/ann", "solution", "Last-Modified: Sun, 27 Dec 2026 04:00:00 GMT\r\nETag: \"e1\"\r\n");
    server.respondTo("/s/ann_175.jpg", Reply(200, Thumbnail(false)));
    ASSERT_GT(manager.DownloadSolution(server.url("/s/ann.plist").c_str()), 0);
    EXPECT_EQ((Lines{"SolutionDownloadBegins", "SolutionDownloadCompleted ann.plist"}), delegate.WaitFor(2));
    EXPECT_EQ("solution", test::TempDir::read(data.file("Solutions/ann.plist")));
    EXPECT_EQ(Thumbnail(false), test::TempDir::read(data.file("Solutions/ann_175.jpg")));
    EXPECT_EQ("Sun, 27 Dec 2026 04:00:00 GMT\n\"e1\"",
              test::TempDir::read(data.file("Solutions/ann.plist.cache")));
    Containers::DataDictionary list;
    // The cache list maps each stored file to its kind, in the order of storing. The purge further
    // down has to remove all three files and the list itself.
    ASSERT_TRUE(list.Load("Solutions/SolutionCachelist.plist", false));
    Lines keys;
    for (const lang::String& key : list.GetKeys())
        keys.push_back(std::string(key.c_str()) + "=" + list.GetValueString(key).c_str());
    EXPECT_EQ((Lines{"Solutions/ann.plist=solution", "Solutions/ann_175.jpg=thumb",
                     "Solutions/ann.plist.cache=cache"}),
              keys);

    const std::string listed = test::TempDir::read(data.file("Solutions/SolutionCachelist.plist"));
    // A 304 completes the download from the stored copy: the file and the cache list must stay
    // byte for byte as they were.
    server.respondTo("/s/ann.plist", Reply(304, ""));
    ASSERT_GT(manager.DownloadSolution(server.url("/s/ann.plist").c_str()), 0);
    EXPECT_EQ("SolutionDownloadCompleted ann.plist", delegate.WaitFor(4).at(3));
    EXPECT_EQ("solution", test::TempDir::read(data.file("Solutions/ann.plist")));
    EXPECT_EQ(listed, test::TempDir::read(data.file("Solutions/SolutionCachelist.plist")));

    manager.InvalidateCachedSolutions();
    for (const char* const file : {"Solutions/ann.plist", "Solutions/ann_175.jpg",
                                   "Solutions/ann.plist.cache", "Solutions/SolutionCachelist.plist"})
        EXPECT_TRUE(EventuallyGone(file)) << file;
}

TEST_F(SharingManagerTransfers, UploadIsBegunOnTheCallerAndEndsOnAWorker)
{
    std::unique_ptr<zq::LevelLayout> layout(new zq::LevelLayout());
    std::strcpy(layout->title, "Draft");
    // 527 * 333 * 4 = 701964 bytes. The image holds only a pointer to them, and this vector lives
    // until the test has seen its last upload end.
    std::vector<unsigned char> pixels(527 * 333 * 4, 0x80);
    zq::ImageData image;
    image.width = 527;
    image.height = 333;
    image.pixels = pixels.data();
    // The name check comes before the upload itself, so a failure here ends the operation before
    // upload.php matters.
    server.respondTo("/goodname.php", Reply(500, ""));
    manager.UploadLevel(image, *layout, "Mine", "android", "Me", true);
    std::vector<Report> reports = delegate.reports.WaitFor(2);
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ("LevelUploadBegins", reports[0].line);
    // The beginning is reported inside UploadLevel on the caller's thread, the end on another; a
    // delegate must therefore be ready for calls from both.
    EXPECT_EQ(std::this_thread::get_id(), reports[0].thread);
    EXPECT_EQ("LevelUploadFailed", reports[1].line) << "a refused name check";
    EXPECT_NE(std::this_thread::get_id(), reports[1].thread);

    // Now the name check passes, so the failure below comes from the second request.
    server.respondTo("/goodname.php", Reply(200, "{\"title\":\"Mine\",\"author\":\"Me\"}"));
    server.respondTo("/upload.php", Reply(500, ""));
    manager.UploadLevel(image, *layout, "Mine", "android", "Me", true);
    reports = delegate.reports.WaitFor(4);
    ASSERT_EQ(4u, reports.size());
    EXPECT_EQ("LevelUploadFailed", reports[3].line) << "a failed upload";
    EXPECT_NE(std::this_thread::get_id(), reports[3].thread);

    server.respondTo("/upload.php", Reply(200, "{\"url\":\"" + server.url("/android/u1") + "\"}"));
    manager.UploadLevel(image, *layout, "Mine", "android", "Me", true);
    // Three uploads with two reports each, so the last end is at index 5.
    EXPECT_EQ("LevelUploadCompleted", delegate.WaitFor(6).at(5));
}

// A level arriving while the downloaded browser deletes another, with the list it read before the
// arrivals, leaves every listed level with its files and no file unlisted.
TEST_F(SharingManagerTransfers, LevelsArrivingWhileOthersAreDeletedStayConsistent)
{
    // Every round adds one level and deletes one, so at most 51 are listed at a time: before the
    // delete of round i there are 50 - i old ones and at most i + 1 new. That stays under the
    // limit of 96, which would refuse a download.
    const int rounds = 50;
    Lines stored;
    for (int i = 0; i < rounds; ++i)
        stored.push_back("old" + std::to_string(i));
    Store("Downloaded", stored);
    for (int i = 0; i < rounds; ++i)
        Serve("/android/new" + std::to_string(i), Level());
    // Read once and kept for all rounds, like a browser that stays open. From the first arrival on
    // it no longer matches the list on disk, so a delete that simply saved it would lose the new
    // levels.
    const std::unique_ptr<zq::LocationInfo> shown = Listed("Downloaded");
    const std::unique_ptr<zq::LocationState> progress(new zq::LocationState());
    zq::LocationStateUtils::Load(*progress, *shown, 0);
    for (int i = 0; i < rounds; ++i)
    {
        ASSERT_GT(manager.DownloadLevel(server.url("/android/new" + std::to_string(i) + ".plist").c_str()),
                  0);
        // Looked up by name in each round, as a delete may move the levels behind it.
        const int index = zq::LocationInfoUtils::GetLevelIndex(*shown, ("old" + std::to_string(i)).c_str());
        ASSERT_GE(index, 0);
        ASSERT_TRUE(UI::LevelBrowserTiles::DeleteLevel(*shown, *progress, index, 0));
    }
    for (int i = 0; i < rounds; ++i)
        ASSERT_TRUE(EventuallyGone("Downloaded/old" + std::to_string(i) + ".plist"));
    // Two reports for each download, 100 in all. Reading the list before the last one has ended
    // would give a chance result.
    EXPECT_EQ(static_cast<size_t>(rounds * 2), delegate.WaitFor(rounds * 2, 60).size());
    const Lines names = Names(*Listed("Downloaded"));
    EXPECT_EQ(static_cast<size_t>(rounds), names.size());
    size_t files = 0;
    // Counts the level files, leaving out the list itself. With every listed name found on disk
    // and the two counts equal, no file can be left that the list does not name.
    for (const auto& entry : std::filesystem::directory_iterator(data.file("Downloaded")))
        files +=
            entry.path().extension() == ".plist" && entry.path().filename() != "0_Location.plist" ? 1 : 0;
    for (const std::string& name : names)
    {
        // Position 0 means the name begins with "new", so none of the deleted levels has come
        // back.
        EXPECT_EQ(0u, name.find("new")) << name;
        EXPECT_TRUE(std::filesystem::exists(data.file("Downloaded/" + name + ".plist"))) << name;
    }
    EXPECT_EQ(names.size(), files);
}

TEST_F(SharingManagerTransfers, ALevelLinkThatIsNoLevelFailsAndStoresNothing)
{
    Store("Downloaded", {"older"});
    const std::string before = test::TempDir::read(data.file("Downloaded/0_Location.plist"));
    const struct
    {
        const char* what;
        const char* stem;
        int status;
        std::string body;
    } cases[] = {
        {"random bytes", "/android/noise", 200, std::string("\x8f\x13\xe2 not enciphered \x01\xff", 22)},
        {"an empty body", "/android/empty", 200, ""},
        {"a 304 without a stored copy", "/android/unchanged", 304, ""},
        {"the list's own name", "/android/0_Location", 200, Level()},
        {"the list's own name in another case", "/android/0_LOCATION", 200, Level()},
        {"a solution file's name", "/android/older_solution", 200, Level()},
    };
    size_t reports = 0;
    for (const auto& c : cases)
    {
        server.respondTo(std::string(c.stem) + ".plist", Reply(c.status, c.body));
        server.respondTo(std::string(c.stem) + "_175.jpg", Reply(200, "jpeg"));
        // These links are accepted, unlike one that is already present: the call returns an
        // operation number, and the refusal arrives as a Begins followed by a Failed.
        ASSERT_GT(manager.DownloadLevel(server.url(std::string(c.stem) + ".plist").c_str()), 0) << c.what;
        reports += 2;
        const Lines got = delegate.WaitFor(reports);
        ASSERT_EQ(reports, got.size()) << c.what;
        // Compares the beginning only, since the file name follows the report's name.
        EXPECT_EQ(0u, got.back().find("LevelDownloadFailed")) << c.what << ": " << got.back();
        EXPECT_EQ((Lines{"older"}), Names(*Listed("Downloaded"))) << c.what;
        EXPECT_EQ(before, test::TempDir::read(data.file("Downloaded/0_Location.plist"))) << c.what;
        // strrchr keeps the slash, so "/android/noise" gives "Downloaded/noise.plist".
        const std::string file = std::string("Downloaded") + std::strrchr(c.stem, '/') + ".plist";
        // The two cases with the list's own name are left out, because the list file is meant to
        // exist; its contents were compared above instead.
        if (std::string(c.stem).find("0_L") == std::string::npos)
        {
            EXPECT_FALSE(std::filesystem::exists(data.file(file))) << c.what;
        }
    }
    // The first test matches both spellings of the list's name. Reserved names are turned down
    // before any request goes out.
    for (const std::string& target : Targets())
        EXPECT_TRUE(target.find("0_L") == std::string::npos && target.find("_solution") == std::string::npos)
            << target << ": a reserved name is asked of nobody";
}

TEST_F(SharingManagerTransfers, AThumbnailLargerThanAskedForIsLeftOutAndTheLevelStored)
{
    const struct
    {
        const char* what;
        std::string thumbnail;
    } cases[] = {{"16384 x 16384 in its header", Thumbnail(true)}, {"no JPEG", "not a picture"}};
    // Grows by 2 for the level and 2 for the solution, so it reaches 8 after both cases.
    size_t reports = 0;
    int i = 0;
    for (const auto& c : cases)
    {
        const std::string name = "thumb" + std::to_string(i++);
        server.respondTo("/android/" + name + ".plist", Reply(200, Level()));
        server.respondTo("/android/" + name + "_175.jpg", Reply(200, c.thumbnail));
        ASSERT_GT(manager.DownloadLevel(server.url("/android/" + name + ".plist").c_str()), 0);
        reports += 2;
        // Completed, not failed: a thumbnail that cannot be used costs the level nothing but its
        // picture.
        EXPECT_EQ("LevelDownloadCompleted " + name + ".plist", delegate.WaitFor(reports).back()) << c.what;
        EXPECT_EQ(Level(), test::TempDir::read(data.file("Downloaded/" + name + ".plist"))) << c.what;
        EXPECT_FALSE(std::filesystem::exists(data.file("Downloaded/" + name + "_175.jpg"))) << c.what;

        // A friend's solution keeps its file and goes without the thumbnail, which the cache list omits.
        Serve("/s/" + name, "solution");
        server.respondTo("/s/" + name + "_175.jpg", Reply(200, c.thumbnail));
        ASSERT_GT(manager.DownloadSolution(server.url("/s/" + name + ".plist").c_str()), 0);
        reports += 2;
        EXPECT_EQ("SolutionDownloadCompleted " + name + ".plist", delegate.WaitFor(reports).back()) << c.what;
        EXPECT_EQ("solution", test::TempDir::read(data.file("Solutions/" + name + ".plist"))) << c.what;
        EXPECT_FALSE(std::filesystem::exists(data.file("Solutions/" + name + "_175.jpg"))) << c.what;
        Containers::DataDictionary list;
        ASSERT_TRUE(list.Load("Solutions/SolutionCachelist.plist", false));
        // A listed file that does not exist would make the cache list wrong, so the thumbnail's
        // key must be missing too.
        EXPECT_FALSE(list.ContainsKey(("Solutions/" + name + "_175.jpg").c_str())) << c.what;
    }
    EXPECT_EQ((Lines{"thumb0", "thumb1"}), Names(*Listed("Downloaded")));
}

TEST_F(SharingManagerTransfers, AFeaturedListThatCannotBeSavedKeepsTheFilesItNames)
{
    Store("Featured", {"old1", "old2", "old3"}, "week51");
    server.respondTo("/most-splendy.php", Reply(200, PackOf(8, "week52", Level())));
    // The pack's own list save fails: the folder takes the temporary file's place once the last level
    // has been stored.
    struct Blocker : SharingManagerDelegate
    {
        explicit Blocker(const std::string& path) : path(path) {}
        void FeaturedLevelDownloadCompleted(const DownloadOperation* operation) override
        {
            // Reports are delivered while the pack is still being worked on, so at u8 all levels
            // are stored and the list save is still to come. Blocking earlier would hit the list
            // saves of the levels before it.
            if (std::string(operation->GetDowloadLevelInfo().fileName.c_str()) == "u8.plist")
                std::filesystem::create_directories(path);
        }
        std::string path;
    } blocker(data.file("Featured/0_Location.plist.tmp"));
    manager.AddDelegate(&blocker, SharingManager::DelegateDownload);
    ASSERT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    // All eight levels are reported as completed, and only the end tells of the failed list: 1 + 8
    // + 1 = 10 reports.
    EXPECT_EQ("FeaturedLevelsPackDownloadFailed", delegate.WaitFor(10).back());
    // Taken out once the pack has ended, and before the folder goes, so that nothing creates it
    // again.
    manager.RemoveDelegate(&blocker, SharingManager::DelegateDownload);
    std::filesystem::remove(data.file("Featured/0_Location.plist.tmp"));
    const std::unique_ptr<zq::LocationInfo> featured = Listed("Featured");
    EXPECT_STREQ("week51", featured->name);
    // A later write completes every delete asked for before it, so by then a wrong delete has happened.
    ASSERT_TRUE(io::AppDataOutputStream("Featured/probe.bin").close());
    // The saved list is still the old week51 one, so the old levels it names must keep their
    // files: they may be deleted only after a list without them has been saved.
    for (const std::string& name : Names(*featured))
        EXPECT_TRUE(std::filesystem::exists(data.file("Featured/" + name + ".plist"))) << name;
}

TEST_F(SharingManagerTransfers, StartUpPurgeLeavesOnlyListedLevelsAndTheCurrentPacksProgress)
{
    Store("Downloaded", {"kept"});
    Store("Featured", {"u1"}, "week51");
    // Three kinds of leftover: unfinished .tmp files, including the list's own, and level files
    // and thumbnails that no list names.
    const char* const litter[] = {"Downloaded/half.plist.tmp", "Downloaded/0_Location.plist.tmp",
                                  "Downloaded/orphan.plist",   "Downloaded/orphan_175.jpg",
                                  "Featured/u2.plist.tmp",     "Featured/gone.plist"};
    for (const char* const file : litter)
        data.write(file, "left over");
    // Unlisted too, but neither a level, a thumbnail nor a .tmp file, so the purge has to leave it
    // alone.
    data.write("Downloaded/notes.txt", "someone's");
    manager.InvalidateCachedSolutions();
    for (const char* const file : litter)
        EXPECT_TRUE(EventuallyGone(file)) << file;
    // Checked after the litter has gone, when the purge has demonstrably been at work in both
    // folders.
    for (const char* const file :
         {"Downloaded/kept.plist", "Downloaded/kept_175.jpg", "Downloaded/0_Location.plist",
          "Downloaded/notes.txt", "Featured/u1.plist", "Featured/0_Location.plist"})
        EXPECT_TRUE(std::filesystem::exists(data.file(file))) << file;

    // Every new pack replaces the progress file of the one before.
    zq::LocationState progress;
    zq::LocationStateUtils::Load(progress, *Listed("Featured"), 0);
    // Gives week51 a progress file, which the next pack has to replace with its own.
    ASSERT_TRUE(zq::LocationStateUtils::Save(progress, *Listed("Featured"), 0));
    ASSERT_TRUE(std::filesystem::exists(data.file("State/Profile0/week51.plist")));
    server.respondTo("/most-splendy.php", Reply(200, PackOf(8, "week52", Level())));
    ASSERT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    EXPECT_EQ("FeaturedLevelsPackDownloadCompleted", delegate.WaitFor(10).back());
    EXPECT_TRUE(EventuallyGone("State/Profile0/week51.plist"));
    EXPECT_TRUE(std::filesystem::exists(data.file("State/Profile0/week52.plist")));
}

TEST_F(SharingManagerTransfers, StartUpPurgeKeepsTheProgressOfEveryLocationButOldPacks)
{
    // Without the chapters' lists no chapter's progress can be told from an old pack's: nothing goes.
    data.write("State/Profile0/week50.plist", "old pack");
    manager.InvalidateCachedSolutions();
    EXPECT_TRUE(std::filesystem::exists(data.file("State/Profile0/week50.plist")));

    std::vector<std::string> chapters;
    for (const char* const folder : {"00_Classroom", "01_Backyard", "02_Room", "03_Treehouse"})
    {
        // Puts the real chapter lists where the game looks for its assets; their names are what
        // tells chapter progress from that of an old pack.
        const std::string list = std::string("Data/Levels/") + folder + "/0_Location.plist";
        assets.write(list, test::TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/" + folder +
                                               "/0_Location.plist"));
        zq::LocationInfo chapter;
        // Chapters are loaded by number, and the size before the push gives 0 to 3 in the order of
        // the folders above.
        zq::LocationInfoUtils::Load(chapter, static_cast<int>(chapters.size()));
        // The name is used for the progress file's path below, so an empty one would make the
        // checks meaningless.
        ASSERT_NE('\0', chapter.name[0]) << folder;
        chapters.push_back(chapter.name);
    }
    Store("Featured", {"u1"}, "week52");
    // The current pack's progress, that of the downloaded levels in another profile, and a file
    // that is no .plist. The chapters' files are added below.
    std::vector<std::string> kept = {"State/Profile0/week52.plist", "State/Profile3/Downloaded.plist",
                                     "State/Profile0/GameProgress.bin"};
    for (const std::string& chapter : chapters)
        kept.push_back("State/Profile0/" + chapter + ".plist");
    // Old packs in two profiles, as the purge has to go through all of them and not just the
    // first.
    const char* const old[] = {"State/Profile0/week50.plist", "State/Profile0/week51.plist",
                               "State/Profile5/week49.plist"};
    for (const std::string& file : kept)
        data.write(file, "progress");
    for (const char* const file : old)
        data.write(file, "old pack");
    manager.InvalidateCachedSolutions();
    for (const char* const file : old)
        EXPECT_TRUE(EventuallyGone(file)) << file;
    for (const std::string& file : kept)
        EXPECT_TRUE(std::filesystem::exists(data.file(file))) << file;

    // A pack whose hash is a chapter's name would write over that chapter's progress: it is refused.
    server.respondTo("/most-splendy.php", Reply(200, PackOf(8, chapters[0], Level())));
    ASSERT_GT(manager.DownloadFeaturedLevelsPack(), 0);
    EXPECT_EQ("FeaturedLevelsPackDownloadFailed", delegate.WaitFor(10).back());
    EXPECT_EQ("progress", test::TempDir::read(data.file("State/Profile0/" + chapters[0] + ".plist")));
    // The refused pack must not have renamed the list either, or the chapter's progress would be
    // taken for the pack's.
    EXPECT_EQ("week52", std::string(Listed("Featured")->name));
}

} // namespace
