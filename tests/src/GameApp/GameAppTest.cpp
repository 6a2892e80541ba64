/*
 * Runs the game's application in process and checks its start-up, links, activation and input by
 * their traces in the host log, the scene stack, the data directory and a local level server.
 * GameAppTest makes the application through the start-up hooks and steps it with update calls,
 * while SharingReports collects download reports that may arrive from a worker. LentGameAppTest
 * lends an application its objects and a recording context, so it is running at once. The download
 * delegate, root paths, local date and server settings are process-wide, and the GameAppTest
 * fixture and its members put them back.
 */
#include "GameApp/GameApp.h"

#include "Ads/VemoAds/VemoAds.h"
#include "Containers/DataDictionary.h"
#include "LevelServer.h"
#include "audio/AudioOutputImpl.h"
#include "crypto/KeyStore.h"
#include "framework/AndroidOSInterface.h"
#include "framework/init.h"
#include "gr/EGL_Context.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/Exception.h"
#include "lang/Ptr.h"
#include "play/LevelUploader.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "screens/levels/RivuzErIrororurazurScene.h"
#include "sharing/DownloadOperation.h"
#include "sharing/SharingManager.h"
#include "src/ui/UiRecorders.h"
#include "support/ActivityFixture.h"
#include "support/GlesContext.h"
#include "support/HostLog.h"
#include "support/TempDir.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/SerializationUtils.h"
#include "world/records/VisualWorldState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// Kept outside fixedDate, which takes no arguments, so that setToday can change its answer.
std::tm s_today{};

std::tm fixedDate()
{
    return s_today;
}

// Takes calendar values, while tm counts years from 1900 and months from 0: 2026, 3, 9 is stored
// as 126, 2, 9.
void setToday(int year, int month, int day)
{
    s_today = std::tm{};
    s_today.tm_year = year - 1900;
    s_today.tm_mon = month - 1;
    s_today.tm_mday = day;
    GameApp::SetLocalDate(fixedDate);
}

// What the sharing manager tells the download delegates: the begins as they come, and the ends of the
// featured pack and of level downloads with the address asked for.
class SharingReports : public SharingManagerDelegate
{
public:
    void FeaturedLevelsPackDownloadBegins() override { Add("FeaturedLevelsPackDownloadBegins"); }
    void FeaturedLevelsPackDownloadCompleted(const DownloadOperation*) override
    {
        Add("FeaturedLevelsPackDownloadCompleted");
    }
    void FeaturedLevelsPackDownloadFailed(const DownloadOperation*) override
    {
        Add("FeaturedLevelsPackDownloadFailed");
    }
    void LevelDownloadBegins() override { Add("LevelDownloadBegins"); }
    // The error goes in as its number, so a test waits for text such as "LevelDownloadError 1".
    void LevelDownloadError(ErrorType error) override { Add("LevelDownloadError " + std::to_string(error)); }
    void LevelDownloadCompleted(const DownloadOperation* operation) override
    {
        Add(std::string("LevelDownloadCompleted ") + operation->GetDowloadLevelInfo().fileUrl.c_str());
    }
    void LevelDownloadFailed(const DownloadOperation* operation) override
    {
        Add(std::string("LevelDownloadFailed ") + operation->GetDowloadLevelInfo().fileUrl.c_str());
    }

    // The reports so far, forgotten.
    Lines Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Lines taken;
        // The swap leaves m_lines empty but does not touch m_packsRunning, so WaitForPacks still
        // works after reports were taken.
        taken.swap(m_lines);
        return taken;
    }

    // Waits until the report came (true), and forgets it and those before it.
    bool WaitFor(const std::string& line)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool came = m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return Has(line); });
        // After a timeout nothing is removed. Otherwise reports go from the front up to the first
        // match: with A, B, C recorded, waiting for B leaves C.
        while (came && !m_lines.empty())
        {
            // A copy, because the erase below destroys the element that is compared afterwards.
            const std::string first = m_lines.front();
            m_lines.erase(m_lines.begin());
            if (first == line)
            {
                break;
            }
        }
        return came;
    }

    // Waits until every pack begun has ended, so that the next test's pack is not refused.
    void WaitForPacks()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The result is not looked at: after 20 s the caller goes on even if a pack is still
        // running.
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_packsRunning == 0; });
    }

private:
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
        // Counted here, under the same lock as the line, so the number stays right when WaitFor or
        // Take forgets lines. A begin adds one, and either kind of end takes one off.
        m_packsRunning += line == "FeaturedLevelsPackDownloadBegins" ? 1 : 0;
        m_packsRunning -=
            line == "FeaturedLevelsPackDownloadFailed" || line == "FeaturedLevelsPackDownloadCompleted" ? 1
                                                                                                        : 0;
        m_changed.notify_all();
    }

    // Expects the caller to hold m_mutex, as the wait in WaitFor does when it calls its predicate.
    bool Has(const std::string& line) const
    {
        for (const std::string& each : m_lines)
        {
            if (each == line)
            {
                return true;
            }
        }
        return false;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Lines m_lines;
    // Feature packs begun and not yet ended; guarded by m_mutex.
    int m_packsRunning = 0;
};

// The stand-in level server on a free port, seeded with the treehouse levels, which the game reaches
// through the servers file that LU4M_SERVERS names. The server settings the game loads are put back
// afterwards.
class LevelServerRun
{
public:
    LevelServerRun()
    {
        for (int i = 0; i < SettingCount; ++i)
            m_saved[i] = *Settings()[i];
        crypto::KeyStore::load(
            test::TempDir::read(std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt").c_str());
        m_server.reset(new tools::LevelServer(m_root.path(), 0));
        m_server->Seed(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/03_Treehouse");
        // The thread uses m_server and m_stop, so both have to exist before it starts and until it
        // is joined.
        m_thread = std::thread([this] { m_server->Serve(m_stop); });
        // Written after the server is made, because its address is not known until it has a port.
        // The last argument replaces a value that the environment already has.
        setenv(zq::AppConfig::ServersVariable,
               m_root.write("servers.txt", "level_server = " + m_server->BaseUrl() + "\n").c_str(), 1);
    }

    ~LevelServerRun()
    {
        unsetenv(zq::AppConfig::ServersVariable);
        // Set before the join, which would otherwise wait for a loop that was not told to end.
        m_stop = true;
        m_thread.join();
        for (int i = 0; i < SettingCount; ++i)
            *Settings()[i] = m_saved[i];
    }

    std::string BaseUrl() const { return m_server->BaseUrl(); }
    // The requests answered so far, one JSON line each.
    std::string Requests() const { return test::TempDir::read(m_root.file("requests.log")); }

private:
    // Has to match the list in Settings(). Raised without a new entry, it would leave a null
    // pointer there, which the constructor would dereference.
    static const int SettingCount = 7;
    // The addresses of the settings in a fixed order, so that index i means the same setting when
    // saving and when restoring.
    static lang::String* const* Settings()
    {
        static lang::String* const settings[SettingCount] = {
            &zq::AppConfig::Server,     &zq::AppConfig::ContentServer, &zq::AppConfig::LinkRedirect,
            &zq::AppConfig::NewsMarker, &zq::AppConfig::FacebookPage,  &zq::AppConfig::TwitterPage,
            &zq::AppConfig::Trailer};
        return settings;
    }

    lang::String m_saved[SettingCount];
    test::TempDir m_root;
    std::unique_ptr<tools::LevelServer> m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The game's application in process: the real JVM with the host renderer over the built asset tree (its
// "Data" and "config" folders), a fresh data directory, a GLES 1.1 context, and a local date the test sets.
class GameAppTest : public test::ActivityFixture
{
protected:
    void SetUp() override
    {
        test::ActivityFixture::SetUp();
        // The game set-up starts the sound output, whose peer mixes on its own thread through the library,
        // as the host binds it when it loads the library.
        const JNINativeMethod mix[] = {
            {const_cast<char*>("nativeMixData"), const_cast<char*>("(J[BI)V"),
             reinterpret_cast<void*>(&Java_com_kelto_lu4m_AudioOutput_nativeMixData)}};
        test::Jvm::registerNatives("com/kelto/lu4m/AudioOutput", mix, 1);
        // The later steps and the tests need a working GL surface, so a failure here ends the
        // set-up.
        ASSERT_TRUE(surface.ok()) << surface.error();
        linkAssets({"Data", "config"});
        io::AppDataInputStream::setRootPath(data.path().c_str());
        io::AppDataOutputStream::setRootPath(data.path().c_str());
        // The day that the expected "20260309" records go back to.
        setToday(2026, 3, 9);
        SharingManager::Instance()->AddDelegate(&sharing, SharingManager::DelegateDownload);
        context = gr::EGL_createContext(Width, Height, gr::Context::ORIENTATION_0);
    }

    void TearDown() override
    {
        // The order matters: the packs have to end while the delegate is still registered to hear
        // of it. After that the delegate is removed, and the application goes before the context
        // it was given.
        sharing.WaitForPacks();
        SharingManager::Instance()->RemoveDelegate(&sharing, SharingManager::DelegateDownload);
        app.reset();
        context = nullptr;
        GameApp::SetLocalDate(nullptr);
        io::AppDataInputStream::setRootPath("");
        io::AppDataOutputStream::setRootPath("");
        test::ActivityFixture::TearDown();
    }

    void linkAssets(std::initializer_list<const char*> folders)
    {
        for (const char* const folder : folders)
        {
            // A link instead of a copy, so a test can remove the folder from its asset directory
            // without touching the built tree.
            std::filesystem::create_directory_symlink(std::string(LU4M_ASSET_TREE) + "/" + folder,
                                                      assets.file(folder));
        }
    }

    // The application that init returns is owned by app. If init throws, reset is not reached and
    // app stays as it was.
    void makeApp() { app.reset(static_cast<GameApp*>(framework::init(&os, context.ptr()))); }

    // The analytics events of the host log, without the sessions.
    static Lines events() { return test::hostLog("FlurryAgent.onEvent "); }

    static constexpr int Width = 480;
    static constexpr int Height = 320;
    // Declared before the context and the application, so it exists before them and is destroyed
    // after them.
    test::GlesContext surface{Width, Height};
    lang::Ptr<gr::Context> context;
    framework::AndroidOSInterface os;
    std::unique_ptr<GameApp> app;
    // Built with the fixture, so the environment names the servers file before a test makes its
    // application.
    LevelServerRun levelServer;
    SharingReports sharing;
};

TEST_F(GameAppTest, ConstructorStartsTheSessionAndLogsTheCustomerAndTheDevice)
{
    makeApp();
    const Lines log = test::hostLog("FlurryAgent.");
    // Asserted because the lines below index into the log.
    ASSERT_EQ(log.size(), 3u) << "only the session and two events: nothing else is set up yet";
    EXPECT_EQ(log[0], "FlurryAgent.onStartSession keyLength=20");
    EXPECT_EQ(log[1], "FlurryAgent.onEvent Customer String {ID=androidmarket}");
    // The model and the OS version depend on the machine, so just the start of the line and the
    // name of the second field are checked.
    EXPECT_EQ(log[2].rfind("FlurryAgent.onEvent Device Info {Hardware Model=", 0), 0u) << log[2];
    EXPECT_NE(log[2].find(", OS Version="), std::string::npos) << log[2];
    EXPECT_EQ(app->getStartUpState(), GameApp::Created);
    EXPECT_EQ(app->getGameState(), nullptr);
    EXPECT_EQ(app->getAudioSystem(), nullptr);
    EXPECT_FALSE(app->activateAudio(true)) << "no sound output before game set-up";
}

TEST_F(GameAppTest, FirstRunRequestsNoAdvertisementAndALaterRunOne)
{
    makeApp();
    EXPECT_TRUE(app->isFirstRun());
    EXPECT_EQ(app->ads()->ads().requestCount(), 0);
    // makeApp would build the new application before it destroyed the old one, so the old one is
    // removed first.
    app.reset();
    // The file's presence is what makes this a later run; its content is no settings list.
    data.write("Settings.plist", "any");
    makeApp();
    EXPECT_FALSE(app->isFirstRun());
    EXPECT_EQ(app->ads()->ads().requestCount(), 1) << "exactly one request, at construction";
}

TEST_F(GameAppTest, MissingOrMalformedKeysFileEndsStartUpNamingIt)
{
    // Removes the link from the asset directory, not the folder it points to.
    std::filesystem::remove(assets.file("config"));
    EXPECT_THROW(
        {
            try
            {
                makeApp();
            }
            catch (const lang::Exception& error)
            {
                EXPECT_NE(std::string(error.getMessage().format().c_str()).find("config/keys.txt"),
                          std::string::npos);
                // Thrown on, so that EXPECT_THROW still sees the exception after its message was
                // checked.
                throw;
            }
        },
        lang::Exception);
    // Now the file is there but its content is refused, which has to end start-up in the same way.
    assets.write("config/keys.txt", "file_key = 00\n");
    EXPECT_THROW(makeApp(), lang::Exception);
    EXPECT_EQ(app, nullptr);
}

TEST_F(GameAppTest, FirstActivationOfADayLogsTheUserAndKeepsTheLaterDate)
{
    makeApp();
    // Forgets the events of the constructor, so that those of the activation stand alone.
    test::clearHostLog();
    app->activate(true);
    EXPECT_EQ(events(), (Lines{"FlurryAgent.onEvent New User {Customer_ID=androidmarket}",
                               "FlurryAgent.onEvent Daily Active {Customer_ID=androidmarket}"}));
    // Reads the date from the stored record, so it shows what was saved and not what the
    // application holds in memory.
    const auto lastLaunch = []
    {
        const std::unique_ptr<Containers::DataDictionary> record(
            zq::SerializationUtils::LoadDictionary("BI_data.plist", false, 1 << 16));
        return record ? std::string(record->GetValueString("last_launch_date").c_str()) : std::string("none");
    };
    EXPECT_EQ(lastLaunch(), "20260309");

    struct Case
    {
        int year, month, day;
        bool daily;
        const char* kept;
    };
    // The cases run in this order on one application, each starting from the date the one before
    // left. The same day logs nothing, an earlier date logs nothing and does not replace the later
    // one, and each later day logs once and is stored.
    const Case cases[] = {{2026, 3, 9, false, "20260309"},
                          {2025, 12, 31, false, "20260309"},
                          {2026, 3, 10, true, "20260310"},
                          {2026, 11, 2, true, "20261102"}};
    for (const Case& c : cases)
    {
        setToday(c.year, c.month, c.day);
        test::clearHostLog();
        // Deactivated first, so that the next call is a real return to the foreground.
        app->activate(false);
        app->activate(true);
        EXPECT_EQ(events(),
                  c.daily ? Lines{"FlurryAgent.onEvent Daily Active {Customer_ID=androidmarket}"} : Lines{})
            << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(lastLaunch(), c.kept);
    }
}

TEST_F(GameAppTest, PauseEndsTheSessionAndResumeStartsANewOne)
{
    makeApp();
    app->activate(true);
    test::clearHostLog();
    app->activate(false);
    // The prefix covers all the analytics calls in the log, so the pause is shown to make no
    // other.
    EXPECT_EQ(test::hostLog("FlurryAgent."), Lines{"FlurryAgent.onEndSession"});
    test::clearHostLog();
    app->activate(true);
    // Filtered more narrowly than above, so other analytics calls on resume do not matter here.
    EXPECT_EQ(test::hostLog("FlurryAgent.onStartSession"), Lines{"FlurryAgent.onStartSession keyLength=20"});
}

TEST_F(GameAppTest, OnlyLinksOfTheGameSchemeWaitAsAddressesOverHttp)
{
    makeApp();
    test::clearHostLog();
    // Refused are other schemes, the game's scheme without both slashes or with nothing after
    // them, and an empty text.
    for (const char* const ignored :
         {"https://example.invalid/x", "svemo:/x", "svemo://", "svemo", "", "http://a/b"})
    {
        app->loadFromUrl(ignored);
        EXPECT_FALSE(app->isLinkPending()) << ignored;
    }
    EXPECT_EQ(events(), Lines{}) << "an ignored link is no opened link";
    // The scheme is matched without regard to case: this link is accepted too, as the two events
    // below show.
    app->loadFromUrl("SVEMO://127.0.0.1:8642/a");
    app->loadFromUrl("svemo://127.0.0.1:8642/levels/x?id=3");
    EXPECT_TRUE(app->isLinkPending());
    EXPECT_STREQ(app->getPendingLink().c_str(), "http://127.0.0.1:8642/levels/x?id=3")
        << "the later link replaces";
    EXPECT_EQ(events(), (Lines{"FlurryAgent.onEvent Open URL {}", "FlurryAgent.onEvent Open URL {}"}));
}

// ---- Start-up

// Frames of 0.1 s until the state is reached; false after 400 frames.
bool runUntil(GameApp& app, gr::Context* context, int state)
{
    // Start-up moves by at most one state per frame, so a test for equality cannot step over the
    // wanted one. The limit of 400 frames is 40 s of game time.
    for (int frame = 0; frame < 400 && app.getStartUpState() != state; ++frame)
    {
        app.update(0.1f, context, 0);
    }
    return app.getStartUpState() == state;
}

// Scene names from the root to the scene on top, so back() is the one in front.
Lines sceneStack()
{
    Lines names;
    for (const UI::Scene* const scene : UI::SceneManager::Instance()->GetSceneStack())
    {
        names.push_back(scene->GetName().c_str());
    }
    return names;
}

// True once the data-directory file is gone; deletes run in the background.
bool eventuallyGone(const std::string& path)
{
    // Tries 200 times with 10 ms between, so a file that stays costs about 2 s.
    for (int i = 0; i < 200 && std::filesystem::exists(path); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Looked up again, because the loop also ends when its tries run out.
    return !std::filesystem::exists(path);
}

TEST_F(GameAppTest, StartUpShowsTheSplashSetsTheGameUpBehindItAndRootsTheMainMenu)
{
    makeApp();
    // A solution cached by an earlier run, which the game's set-up purges.
    std::filesystem::create_directories(data.file("Solutions"));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // application runs.
    std::ofstream(data.file("Solutions/ann.plist")) << "solution";
    // The list that belongs to the cached solution; the test expects both files to be gone at the
    // end.
    Containers::DataDictionary cached;
    cached.AddValueString("Solutions/ann.plist", "solution");
    ASSERT_TRUE(cached.Save("Solutions/SolutionCachelist.plist"));
    // The first frame moves the state but draws nothing, makes no folders and leaves the clock at
    // 0.
    app->update(0.1f, context.ptr(), 0);
    EXPECT_EQ(app->getStartUpState(), GameApp::SplashSetUp);
    EXPECT_EQ(surface.pixel(Width / 2, Height / 2), (test::GlesContext::Rgba{0, 0, 0, 0})) << "nothing drawn";
    EXPECT_FALSE(std::filesystem::exists(data.file("Downloaded")))
        << "the first frame only reports the resolution";
    EXPECT_FLOAT_EQ(app->getClock(), 0.0f);
    // The second frame does the splash set-up: it makes the folders, roots the splash scene and
    // starts the featured pack.
    app->update(0.1f, context.ptr(), 0);
    EXPECT_EQ(app->getStartUpState(), GameApp::SplashShowing);
    for (const char* const folder :
         {"Solutions", "Downloaded", "Featured", "Sandbox", "State/Profile0", "State/Profile1",
          "State/Profile2", "State/Profile3", "State/Profile4", "State/Profile5"})
    {
        EXPECT_TRUE(std::filesystem::is_directory(data.file(folder))) << folder;
    }
    EXPECT_EQ(sceneStack(), Lines{"SplashScene"});
    EXPECT_NE(UI::ResourceProxy::Instance()->GetSprite("SPLASH_LOADING_PAGE"), nullptr);
    EXPECT_TRUE(sharing.WaitFor("FeaturedLevelsPackDownloadBegins"));
    EXPECT_TRUE(std::filesystem::exists(data.file("Solutions/ann.plist")))
        << "not purged before the game's set-up";

    int previous = app->getStartUpState();
    // Both stay -1 if their change of state is not seen, which then fails the frame checks after
    // the loop.
    int setUpFrame = -1;
    int menuFrame = -1;
    for (int frame = 0; frame < 400 && app->getStartUpState() != GameApp::Running; ++frame)
    {
        app->update(0.1f, context.ptr(), 0);
        EXPECT_LE(app->getStartUpState() - previous, 1) << "one state per frame at most";
        // Comparing with the state before the update finds the one frame in which the splash's
        // first page gave way to the set-up.
        if (previous == GameApp::SplashShowing && app->getStartUpState() == GameApp::GameSetUp)
        {
            setUpFrame = frame;
        }
        if (previous == GameApp::WaitingForMenu && app->getStartUpState() == GameApp::LeavingSplash)
        {
            menuFrame = frame;
            // The menu is on top already while the splash is still being left; after the loop it
            // is the whole stack.
            EXPECT_EQ(sceneStack().back(), "MainMenuScene");
        }
        previous = app->getStartUpState();
    }
    ASSERT_EQ(app->getStartUpState(), GameApp::Running);
    // Frames count from 0, so the twentieth step of 0.1 s, which completes 2 s, has index 19.
    EXPECT_GE(setUpFrame, 19) << "the game is set up once the splash's first page is done, after 2 s";
    EXPECT_GE(menuFrame - setUpFrame, 19) << "the menu comes once its second page is done";
    EXPECT_EQ(sceneStack(), Lines{"MainMenuScene"});
    EXPECT_EQ(UI::ResourceProxy::Instance()->GetSprite("SPLASH_LOADING_PAGE"), nullptr)
        << "the splash group is unloaded";
    EXPECT_TRUE(sharing.WaitFor("FeaturedLevelsPackDownloadCompleted"));
    EXPECT_EQ(std::string::npos,
              test::TempDir::read(data.file("Featured/0_Location.plist")).find("treehouse"))
        << "the list is enciphered";
    int featured = 0;
    // Each stored level is counted by its thumbnail, the one .jpg file it brings.
    for (const auto& entry : std::filesystem::directory_iterator(data.file("Featured")))
        featured += entry.path().extension() == ".jpg" ? 1 : 0;
    EXPECT_EQ(featured, 8) << "the eight featured levels are stored with their thumbnails";
    EXPECT_TRUE(eventuallyGone(data.file("Solutions/ann.plist")));
    EXPECT_TRUE(eventuallyGone(data.file("Solutions/SolutionCachelist.plist")));
    ASSERT_NE(app->getGameState(), nullptr);
    ASSERT_NE(app->getAudioSystem(), nullptr);
    EXPECT_NE(app->getAudioSystem()->output, nullptr);
    EXPECT_NE(app->getGraphicsDevice(), nullptr);
    EXPECT_NE(app->getGameScreenResources(), nullptr);
    // These scenes are registered by the set-up although none of them is on the stack yet.
    for (const char* const scene : {"LevelSelectionScene", "MyContraptionsScene", "RivuzErIrororurazurScene",
                                    "FeaturedLevelsScene", "LevelLoadingScene"})
    {
        EXPECT_NE(UI::SceneManager::Instance()->GetScene(scene), nullptr) << scene;
    }
}

TEST_F(GameAppTest, PauseStopsTheSoundAndResumeAsksForTheFeaturedPackUnlessALinkWaits)
{
    makeApp();
    ASSERT_TRUE(runUntil(*app, context.ptr(), GameApp::Running));
    // The pack from start-up has to end and its reports be forgotten, so that the checks below see
    // just what pausing and resuming cause.
    sharing.WaitForPacks();
    sharing.Take();
    test::clearHostLog();
    app->activateAudio(false);
    app->activate(false);
    EXPECT_EQ(test::hostLog("AudioOutput."), Lines{"AudioOutput.stopOutput"});
    EXPECT_EQ(sharing.Take(), Lines{});
    app->activate(true);
    app->activateAudio(true);
    EXPECT_EQ(test::hostLog("AudioOutput.startOutput"), Lines{"AudioOutput.startOutput"});
    // Taken without waiting: the test relies on the begin being reported by the time the two calls
    // have returned.
    EXPECT_EQ(sharing.Take(), Lines{"FeaturedLevelsPackDownloadBegins"});
    sharing.WaitForPacks();
    sharing.Take();
    // No update follows, so the link stays pending through the pause and the resume; a running
    // frame would take it up.
    app->loadFromUrl("svemo://127.0.0.1:8642/x");
    app->activate(false);
    app->activate(true);
    EXPECT_EQ(sharing.Take(), Lines{}) << "not while a link is pending";
}

TEST_F(GameAppTest, LinkBeforeStartUpEndsOpensTheSharedLevelsOverTheMenus)
{
    makeApp();
    const std::string level = levelServer.BaseUrl() + "/android/treehouse_across.plist";
    // Cuts the four letters "http" off the address and puts the game's scheme in front of the
    // "://" that is left.
    const std::string link = "svemo" + level.substr(4);
    app->loadFromUrl(link.c_str());
    ASSERT_TRUE(runUntil(*app, context.ptr(), GameApp::Running));
    EXPECT_TRUE(app->isLinkPending()) << "kept until the first running frame";
    // Forgets the reports of start-up before the frame that takes up the link.
    sharing.Take();
    app->update(0.1f, context.ptr(), 0);
    EXPECT_FALSE(app->isLinkPending());
    EXPECT_EQ(sceneStack(), (Lines{"MainMenuScene", "ChapterSelectionScene", "RivuzErIrororurazurScene"}));
    EXPECT_TRUE(sharing.WaitFor("LevelDownloadCompleted " + level));
    // The level is stored under its own file name and is identical to the one the server was
    // seeded with.
    EXPECT_EQ(
        test::TempDir::read(data.file("Downloaded/treehouse_across.plist")),
        test::TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/03_Treehouse/treehouse_across.plist"));
    // Two seconds of game time for the scenes to come in before the browser is examined.
    for (int frame = 0; frame < 20; ++frame)
    {
        app->update(0.1f, context.ptr(), 0);
    }
    auto* const browser = dynamic_cast<UI::RivuzErIrororurazurScene*>(
        UI::SceneManager::Instance()->GetScene("RivuzErIrororurazurScene"));
    // The cast gives null if the scene is missing or of another type, and the lines below use it.
    ASSERT_NE(browser, nullptr);
    // The browser hears of the level on the worker after this test's delegate did, which under load may be
    // later still; at most 5 s.
    for (int i = 0; i < 500 && browser->GetBrowserView().GetTile(0).GetType() !=
                                   UI::LevelSelectorButton::ButtonDownloadedLevel;
         ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A frame after each pause, so that the browser can take in what the worker has delivered
        // meanwhile.
        app->update(0.1f, context.ptr(), 0);
    }
    EXPECT_EQ(browser->GetBrowserView().GetTile(0).GetType(), UI::LevelSelectorButton::ButtonDownloadedLevel)
        << "the browser lists the level that arrived";
    // The start-up pack ends first, so that only the link could ask for more.
    sharing.WaitForPacks();
    // The request log before the links come again; an unchanged log afterwards shows that the
    // server was not asked.
    const std::string asked = levelServer.Requests();
    // An address with the https scheme is no link of the game, so the second call is the one that
    // leaves a link pending.
    app->loadFromUrl(("https" + level.substr(4)).c_str());
    app->loadFromUrl(link.c_str());
    app->update(0.1f, context.ptr(), 0);
    EXPECT_EQ(sceneStack(), (Lines{"MainMenuScene", "ChapterSelectionScene", "RivuzErIrororurazurScene"}))
        << "with the shared levels on top only the download starts";
    EXPECT_TRUE(sharing.WaitFor("LevelDownloadError 1")) << "the level is stored already";
    EXPECT_EQ(levelServer.Requests(), asked) << "so nothing is asked";
    // One more frame for the browser to show the error that was reported.
    app->update(0.1f, context.ptr(), 0);
    EXPECT_TRUE(browser->GetBrowserView().GetErrorLevelExists().IsVisible()) << "and the browser says so";
}

TEST_F(GameAppTest, ShutDownDuringGameSetUpLeavesTheNextApplicationToSetUpAfresh)
{
    makeApp();
    ASSERT_TRUE(runUntil(*app, context.ptr(), GameApp::GameSetUp));
    // The game's set-up is spread over several frames: one more leaves the state as it is, with a
    // game state already made.
    app->update(0.1f, context.ptr(), 0);
    ASSERT_EQ(app->getStartUpState(), GameApp::GameSetUp) << "titles are still being cached";
    ASSERT_NE(app->getGameState(), nullptr);
    // Ends the application halfway through the set-up, so that anything it left behind would
    // disturb the next one.
    app.reset();
    makeApp();
    ASSERT_TRUE(runUntil(*app, context.ptr(), GameApp::Running));
    EXPECT_NE(app->getGameState(), nullptr);
    EXPECT_NE(app->getAudioSystem(), nullptr);
    EXPECT_NE(app->getGameScreenController(), nullptr);
}

// ---- The application of tools and tests

// An application lent the game's objects, on a recording context, with one scene whose full-screen view
// keeps the last event it heard.
class LentGameAppTest : public uitest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        context = new uitest::RecordingContext(Width, Height);
        // Just the state and the resources are lent. The last of the null pointers is the place of
        // the advertisements, which one test fills in later.
        app = std::make_unique<GameApp>(
            &os, context.ptr(),
            GameApp::GameObjects{&state, &resources, nullptr, nullptr, nullptr, nullptr, nullptr});
        UI::SceneManager* const manager = UI::SceneManager::Instance();
        manager->Init(context.ptr());
        auto* scene = new uitest::RecordingScene(log, "A");
        scene->Init(context.ptr(), nullptr);
        scene->GetView()->AddSubview(view);
        manager->RegisterScene(*scene);
        manager->SetRootScene("A");
        // These two frames bring in the scene and leave the clock at 2.0, from which the tests
        // count.
        frame(1.0f);
        frame(1.0f);
        // Drops what the scene logged while coming in, so a test sees its own events alone.
        log.take();
    }

    void TearDown() override
    {
        // The application goes before the state it was lent.
        app.reset();
        // The application does not own the lent state, so the fixture destroys the physics world
        // itself.
        zq::GamePhysicsUtils::DestroyWorld(state.world);
        ScreenFixture::TearDown();
    }

    void frame(float dt) { app->update(dt, context.ptr(), 0); }

    framework::AndroidOSInterface os;
    lang::Ptr<uitest::RecordingContext> context;
    zq::GameState state;
    zq::GameResources resources;
    uitest::Log log;
    // Covers the whole screen, so a touch anywhere on it reaches this view.
    uitest::RecordingView view{log, "V", {0.0f, 0.0f, float(Width), float(Height)}};
    std::unique_ptr<GameApp> app;
};

TEST_F(LentGameAppTest, RunsFromTheStartAndOwnsNothing)
{
    EXPECT_EQ(app->getStartUpState(), GameApp::Running);
    EXPECT_EQ(app->getGameState(), &state);
    EXPECT_EQ(framework::App::get(), app.get());
    EXPECT_FLOAT_EQ(app->getClock(), 2.0f) << "the running frames advance the clock";
    // Lending an empty set takes the objects back, after which the application has no game state.
    EXPECT_TRUE(app->lendObjects({}));
    EXPECT_EQ(app->getGameState(), nullptr);
}

TEST_F(LentGameAppTest, SecondTapSoonAndNearCountsTwiceAndMovesAndKeysKeepTheirForm)
{
    struct Case
    {
        float seconds;
        int dx;
        int tapCount;
    };
    // Two taps make a double tap at 0.4 s and 19 px apart. At 20 px they do not, and at 0.6 s they
    // do not even on the same spot.
    const Case cases[] = {{0.4f, 19, 2}, {0.4f, 20, 1}, {0.6f, 0, 1}};
    for (const Case& c : cases)
    {
        // A second of rest, so that the last tap of the case before cannot pair with the first tap
        // of this one.
        frame(1.0f);
        app->touchBegan({3, 100, 100});
        app->touchEnded({3, 100, 100});
        frame(c.seconds);
        app->touchBegan({3, 100 + c.dx, 100});
        EXPECT_EQ(view.lastEvent.tapCount, c.tapCount) << c.seconds << " s, " << c.dx << " px";
        EXPECT_FLOAT_EQ(static_cast<float>(view.lastEvent.timeStamp), app->getClock());
        app->touchMoved({3, 100 + c.dx, 101});
        EXPECT_EQ(view.lastEvent.tapCount, 1) << "a move is never a double tap";
        app->touchEnded({3, 100 + c.dx, 101});
        // The count of the tap outlasts the move: the end of a double tap reports 2 again after
        // the move reported 1.
        EXPECT_EQ(view.lastEvent.tapCount, c.tapCount);
    }
    log.take();
    app->keyDown(framework::App::KEY_BACK);
    app->keyUp(framework::App::KEY_BACK);
    EXPECT_EQ(log.take(), uitest::Lines{"V key 86"}) << "one event for the press, none for the release";
    EXPECT_EQ(view.lastEvent.kind, 2);
    EXPECT_TRUE(app->isKeyReleased(framework::App::KEY_BACK));
    EXPECT_EQ(app->getLastReleasedKey(), framework::App::KEY_BACK);
    // The button leaves no event by itself; mouseClickTouchEvent is what turns it into touches.
    app->keyDown(framework::App::LBUTTON);
    EXPECT_EQ(log.take(), uitest::Lines{}) << "the emulated mouse button is no key event";
}

TEST_F(LentGameAppTest, EmulatedMouseButtonBecomesTouchesOfItsOwnPointer)
{
    app->mouseMove(30, 40);
    app->keyDown(framework::App::LBUTTON);
    // Reads the button and the mouse position set above and sends the matching touch to the view.
    app->mouseClickTouchEvent(0.0f);
    EXPECT_EQ(log.take(), uitest::Lines{"V started 57"});
    app->mouseMove(35, 40);
    app->mouseClickTouchEvent(0.0f);
    EXPECT_EQ(view.lastEvent.position.x, 35.0f);
    app->keyUp(framework::App::LBUTTON);
    app->mouseClickTouchEvent(0.0f);
    // The two calls before this gave one event each: the move with the button held, then the
    // release.
    EXPECT_EQ(log.take(), (uitest::Lines{"V inside 57", "V finished inside 57"}));
    app->mouseClickTouchEvent(0.0f);
    EXPECT_EQ(log.take(), uitest::Lines{}) << "the button's marks are cleared";
    EXPECT_TRUE(app->touches().size() == 0);
}

TEST_F(LentGameAppTest, SuspendedUpdatesStopTheClockAndTheDrawing)
{
    app->suspendUpdates(true);
    // Emptied first, so that a draw call made by the suspended frame would stand out.
    context->calls.clear();
    frame(0.5f);
    EXPECT_FLOAT_EQ(app->getClock(), 2.0f);
    EXPECT_TRUE(context->calls.empty());
    app->suspendUpdates(false);
    frame(0.5f);
    // 2.5 and not 3.0: the half second that passed while suspended is not made up.
    EXPECT_FLOAT_EQ(app->getClock(), 2.5f);
}

TEST_F(LentGameAppTest, MissingOrDamagedLevelOrSolutionLeavesTheWorldAsItWas)
{
    const test::TempDir folder;
    io::AppDataInputStream::setRootPath(folder.path().c_str());
    // One path exists but cannot be parsed, the other does not exist, so both kinds of failure are
    // covered.
    folder.write("damaged_solution.plist", "not a property list");
    zq::ActionQueue queue;
    zq::GameStateUtils::CreateNewSandbox(state, queue);
    const int objects = state.world.physicsObjects.count;
    // Compared as a pointer later, which shows that the world was not torn down and built again.
    const b2World* const world = state.world.physicsWorld;
    ASSERT_GT(objects, 0);
    // A mark to look for afterwards: a rebuilt or reset visual state would be expected to lose it.
    state.visualState.handSlotCount = 2;

    EXPECT_FALSE(app->selectLevel(3, false));
    EXPECT_EQ(state.locationState.currentLevel, 3) << "the index is all that changes";
    for (const char* const path : {"missing_solution.plist", "damaged_solution.plist"})
    {
        EXPECT_FALSE(app->createWorldFromSolution(path, true)) << path;
    }
    EXPECT_EQ(state.world.physicsObjects.count, objects);
    EXPECT_EQ(state.world.physicsWorld, world);
    EXPECT_EQ(state.visualState.handSlotCount, 2);
    // Put back by hand because the folder is local to this test and is deleted at its end.
    io::AppDataInputStream::setRootPath("");
}

TEST_F(LentGameAppTest, LevelPlaysRequestsReachTheAdsTheScenesTheButtonsAndTheSharing)
{
    // No advertisements are lent yet, so this start has nowhere to be counted.
    app->levelStarted();
    VemoAds ads(true);
    app->lendObjects(GameApp::GameObjects{&state, &resources, nullptr, nullptr, nullptr, nullptr, &ads});
    app->levelStarted();
    // The counter begins at -1, so 0 means that exactly one of the two starts arrived.
    EXPECT_EQ(ads.startCounter(), 0) << "the lent ads count the start; without them it was dropped";

    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    app->setUserInteractionEnabled(false);
    EXPECT_FALSE(scenes->IsUserInteractionEnabled());
    app->setUserInteractionEnabled(true);
    EXPECT_TRUE(scenes->IsUserInteractionEnabled());

    EXPECT_FALSE(app->touchesReservedByUI());
    // Set directly, as if a button were handling touch 4. The field belongs to the class, so it is
    // released below before other tests run.
    UI::Button::_processedTouchId = 4;
    EXPECT_TRUE(app->touchesReservedByUI()) << "a button owns a touch";
    UI::Button::StopReservingTouchEventsForButton();
    EXPECT_FALSE(app->touchesReservedByUI());

    // The sharing manager itself serves as the level uploader, so both ways lead to the same
    // object.
    EXPECT_EQ(&app->getLevelUploader(), static_cast<LevelUploader*>(SharingManager::Instance()));
}

} // namespace
