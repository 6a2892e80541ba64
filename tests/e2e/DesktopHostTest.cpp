#include "HostFixture.h"
#include "SampleProfiles.h"

#include "Containers/DataDictionary.h"
#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/AESUtil.h"
#include "support/LoopbackHttpServer.h"
#include "support/Picture.h"
#include "support/TempDir.h"
#include "support/WavFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{

using e2e::tapAt;

// The host's runs, with a progress file written before a run.
class DesktopHostTest : public e2e::HostFixture
{
protected:
    // The first chapter's progress file of the run's profile, written before the run: its opening comic seen
    // and every level but the first completed with every star.
    bool writeFirstChapterAllButItsFirstLevel() const
    {
        tools::SampleProfiles::WriteFirstChapterNearlyDone(LU4M_ASSET_TREE, temp.file("data"));
        return true;
    }
};

TEST_F(DesktopHostTest, SplashLeadsToTheMainMenuWithItsMusic)
{
    ASSERT_EQ(
        runHost("--width 480 --height 320 --fps 30 --frames 180 --screenshot 179:" + temp.file("menu.png")),
        0)
        << output;
    const int session = find("FlurryAgent.onStartSession keyLength=20");
    const int customer = find("FlurryAgent.onEvent Customer String {ID=androidmarket}", session);
    const int device = find("FlurryAgent.onEvent Device Info {Hardware Model=", customer);
    const int boot = find("FlurryAgent.onEvent Loading Time - Boot to Splash {seconds=", device);
    const int menu = find("FlurryAgent.onEvent Loading Time - Splash to Menu {seconds=", boot);
    ASSERT_GE(session, 0) << output;
    EXPECT_GT(customer, session);
    ASSERT_GT(device, customer);
    EXPECT_NE(log[device].find(", OS Version="), std::string::npos) << log[device];
    EXPECT_GT(boot, device);
    EXPECT_GT(menu, boot);
    EXPECT_GE(find("AudioOutput.<init> 16000 2 16 16384"), 0) << "the game's sound format";

    const std::string sound = test::TempDir::read(temp.file("sound.wav"));
    const test::WavFormat format = test::WavFormat::of(sound);
    EXPECT_TRUE(format.riff);
    EXPECT_EQ(format.samplesPerSecond, 16000u);
    EXPECT_EQ(format.channels, 2u);
    EXPECT_GT(test::WavFormat::peak(sound), 1000) << "the main menu plays its theme";

    const test::Picture shot = test::Picture::fromPng(temp.file("menu.png"));
    ASSERT_EQ(shot.width(), 480) << output;
    EXPECT_EQ(shot.height(), 320);
    const test::Picture::Rgba corner = shot.at(2, 2);
    EXPECT_GT(corner[2], corner[0] + 100) << "the main menu's blue background";
}

TEST_F(DesktopHostTest, RunsInputScriptToItsQuitLine)
{
    temp.write("input.txt", "# a tap, the back key, a pause and a link, then quit\n"
                            "set canOpenEmail false\n"
                            "1 touch down 10 20\n"
                            "2 touch move 12 22\n"
                            "3 touch up 12 22\n"
                            "3 key 4 down\n"
                            "4 key 4 up\n"
                            "5 pause\n"
                            "6 resume\n"
                            "7 url svemo://example.invalid/level\n"
                            "8 screenshot " +
                                temp.file("late.png") +
                                "\n"
                                "9 quit\n");
    ASSERT_EQ(runHost("--frames 1000 --script " + temp.file("input.txt")), 0) << output;
    EXPECT_GT(test::Picture::fromPng(temp.file("late.png")).width(), 0) << output;
}

TEST_F(DesktopHostTest, RejectsMalformedScriptNamingTheLine)
{
    temp.write("bad.txt", "1 touch down 10 20\n2 wiggle\n");
    EXPECT_NE(runHost("--frames 5 --script " + temp.file("bad.txt")), 0);
    EXPECT_NE(output.find('2'), std::string::npos) << output;
    EXPECT_EQ(output.find("Exception in thread"), std::string::npos) << output;
}

// A file wait is met by a file of the data folder alone: a run that ends before the file is there did not
// play the lines after it, and a path that leaves the folder is no wait.
TEST_F(DesktopHostTest, AFileWaitHoldsTheLinesAfterItUntilTheDataFolderHoldsTheFile)
{
    temp.write("data/State/marker.txt", "");
    temp.write("present.txt", "wait file State/marker.txt\n0 quit\n");
    EXPECT_EQ(runHost("--frames 100 --script " + temp.file("present.txt")), 0) << output;

    temp.write("absent.txt", "wait file State/never.txt\n0 quit\n");
    EXPECT_EQ(runHost("--frames 5 --script " + temp.file("absent.txt")), 1);
    EXPECT_NE(output.find("the run ended while the script waited for 'file State/never.txt'"),
              std::string::npos)
        << output;

    for (const std::string& outside : {std::string("../host.log"), temp.file("host.log")})
    {
        temp.write("outside.txt", "0 pause\nwait file " + outside + "\n");
        EXPECT_EQ(runHost("--frames 5 --script " + temp.file("outside.txt")), 1) << outside;
        EXPECT_NE(output.find("line 2: wait file takes a path inside the data folder"), std::string::npos)
            << output;
    }
}

TEST_F(DesktopHostTest, AFixedFrameTimeIsMillisecondsUpToTheLongestFrame)
{
    EXPECT_EQ(runHost("--frame-time 16.667 --frames 3"), 0) << output;
    for (const char* refused : {"0", "100.5", "-1", "1e1", "fast"})
    {
        EXPECT_NE(runHost(std::string("--frame-time ") + refused + " --frames 3"), 0) << refused;
        EXPECT_NE(output.find("--frame-time takes milliseconds above 0 and at most 100, not '" +
                              std::string(refused) + "'"),
                  std::string::npos)
            << output;
    }
}

// Whether two pictures of one size differ anywhere outside the box.
bool differOutside(const test::Picture& a, const test::Picture& b, const test::Picture::Box& box)
{
    for (int y = 0; y < a.height(); ++y)
    {
        for (int x = 0; x < a.width(); ++x)
        {
            const bool inside =
                x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
            if (!inside && a.at(x, y) != b.at(x, y))
            {
                return true;
            }
        }
    }
    return false;
}

bool differInside(const test::Picture& a, const test::Picture& b, const test::Picture::Box& box)
{
    for (int y = box.top; y < box.top + box.height; ++y)
    {
        for (int x = box.left; x < box.left + box.width; ++x)
        {
            if (a.at(x, y) != b.at(x, y))
            {
                return true;
            }
        }
    }
    return false;
}

// Play, a second after the main menu came up.
const int PlayFrame = 58;

// Play on a fresh profile: the first chapter's opening comic comes first, and the back key ends it.
std::string playNewGame()
{
    return e2e::afterMainMenu() + tapAt(PlayFrame, 512, 540) + "143 key 4 down\n145 key 4 up\n";
}

// Play on a fresh profile opens the first chapter with its comic, which the back key ends, and then its
// first level; the comic is marked as seen in the chapter's progress file.
TEST_F(DesktopHostTest, PlayOnAFreshProfileShowsTheOpeningComicThenStartsTheFirstLevelOfTheFirstChapter)
{
    temp.write("play.txt", e2e::afterMainMenu() + tapAt(PlayFrame, 512, 540) + "138 screenshot " +
                               temp.file("comic.png") + "\n143 key 4 down\n145 key 4 up\n178 quit\n");
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 600 --script " + temp.file("play.txt")), 0) << output;
    const int press = find("FlurryAgent.onEvent Press Start {}");
    ASSERT_GE(press, 0) << output;
    EXPECT_GT(
        find("FlurryAgent.onEvent Activate Chapter Level (Unique) {LevelID=0000classroom_press_play}", press),
        press);

    // The comic's background fills the screen before its first frame, in the same colour at both corners.
    const test::Picture comic = test::Picture::fromPng(temp.file("comic.png"));
    ASSERT_EQ(comic.width(), 1024);
    EXPECT_EQ(comic.at(5, 5), comic.at(1018, 762));
    EXPECT_EQ(comic.at(5, 5), comic.at(512, 300));

    Containers::DataDictionary chapter;
    ASSERT_TRUE(loadDataFile("State/Profile0/LOCATION_CLASSROOM.plist", chapter));
    EXPECT_TRUE(chapter.GetValueBool("Visited")) << "the opening comic is seen";
    EXPECT_FALSE(chapter.GetValueBool("Finished"));
}

// A second run of the same profile: the chapters, a page turned and back, the first chapter's levels with
// their read-only thumbnails and the locked ones' blue squares, and a level started from them. The same run
// on a copy of the asset tree without one thumbnail changes that tile alone.
TEST_F(DesktopHostTest, ASecondRunPicksAChapterAndALevelAmongItsThumbnails)
{
    temp.write("first.txt", playNewGame() + "178 quit\n");
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 600 --script " + temp.file("first.txt")), 0) << output;
    const auto script = [this](const std::string& name)
    {
        return e2e::afterMainMenu() + tapAt(PlayFrame, 512, 540) + "118 screenshot " +
               temp.file(name + "-book.png") + "\n" + tapAt(128, 968, 700) + "178 screenshot " +
               temp.file(name + "-turned.png") + "\n" + tapAt(188, 56, 700) + tapAt(238, 512, 384) +
               "318 screenshot " + temp.file(name + "-levels.png") + "\n" + tapAt(328, 224, 278) +
               "418 screenshot " + temp.file(name + "-loading.png") + "\n428 quit\n";
    };
    temp.write("second.txt", script("tree"));
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 800 --script " + temp.file("second.txt")), 0) << output;
    const int chapter = find("FlurryAgent.onEvent Choose Chapter 1 {}");
    ASSERT_GE(chapter, 0) << output;
    EXPECT_GT(find("FlurryAgent.onEvent Choose Chapter Level {Customer_ID=androidmarket, "
                   "LevelID=0000classroom_press_play}",
                   chapter),
              chapter);

    const test::Picture book = test::Picture::fromPng(temp.file("tree-book.png"));
    const test::Picture turned = test::Picture::fromPng(temp.file("tree-turned.png"));
    const test::Picture levels = test::Picture::fromPng(temp.file("tree-levels.png"));
    const test::Picture loading = test::Picture::fromPng(temp.file("tree-loading.png"));
    ASSERT_EQ(levels.width(), 1024);
    const test::Picture::Box activeBook{362, 204, 300, 320};
    EXPECT_TRUE(differInside(book, turned, activeBook)) << "another book in the middle";
    EXPECT_TRUE(differInside(levels, loading, {0, 0, 1024, 768})) << "the loading screen follows";
    // The locked fifth level's square, and the first level's thumbnail, which the default is not.
    const test::Picture::Rgba blue{28, 99, 158, 255};
    EXPECT_EQ(levels.at(224, 463), blue);
    EXPECT_NE(levels.at(224, 213), blue);

    // The copy of the tree without the second level's thumbnail.
    namespace fs = std::filesystem;
    const fs::path tree(LU4M_ASSET_TREE);
    const fs::path copy = fs::path(temp.path()) / "tree";
    fs::create_directories(copy / "Data" / "LevelThumbnails_175");
    fs::create_directory_symlink(tree / "config", copy / "config");
    for (const fs::directory_entry& entry : fs::directory_iterator(tree / "Data"))
    {
        if (entry.path().filename() != "LevelThumbnails_175")
        {
            fs::create_directory_symlink(entry.path(), copy / "Data" / entry.path().filename());
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(tree / "Data" / "LevelThumbnails_175"))
    {
        if (entry.path().filename() != "classroom_bridge_175.jpg")
        {
            fs::create_symlink(entry.path(), copy / "Data" / "LevelThumbnails_175" / entry.path().filename());
        }
    }
    temp.write("copy.txt", script("copy"));
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 800 --script " + temp.file("copy.txt"), copy.string()), 0)
        << output;
    const test::Picture without = test::Picture::fromPng(temp.file("copy-levels.png"));
    ASSERT_EQ(without.width(), 1024);
    const test::Picture::Box secondTile{320, 153, 192, 250};
    EXPECT_TRUE(differInside(levels, without, secondTile));
    EXPECT_FALSE(differOutside(levels, without, secondTile));
}

// A patch of the level, left of the right sidebar.
const test::Picture::Box LevelPatch{400, 300, 400, 400};

// The first level of the first chapter played from the main menu's Play: its pause menu darkens the level
// and loads the news page of the content server that the servers file names, the sound is switched off
// and stays off, the menu button leads to the level selection, and the level started again from there
// runs its contraption from the play button to the level's completion.
TEST_F(DesktopHostTest, APausedLevelShowsItsNewsGoesBackToTheLevelSelectionAndRunsItsContraption)
{
    test::LoopbackHttpServer news;
    news.respond({200, "text/html", "<html><head><title>LU4M-NEWS-PAGE-001</title></head></html>"});
    servers = temp.write("servers.txt", "content_server = " + news.url("") + "\n");
    temp.write("level.txt", playNewGame() + "228 screenshot " + temp.file("level.png") + "\n" +
                                tapAt(258, 50, 50) + "318 screenshot " + temp.file("menu.png") + "\n" +
                                tapAt(358, 100, 460) + tapAt(658, 100, 220) + tapAt(818, 224, 278) +
                                "988 screenshot " + temp.file("setup.png") + "\n" + tapAt(998, 964, 320) +
                                "1048 screenshot " + temp.file("running.png") + "\n1078 screenshot " +
                                temp.file("later.png") + "\n1358 quit\n");
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 1700 --script " + temp.file("level.txt")), 0) << output;

    const test::Picture level = test::Picture::fromPng(temp.file("level.png"));
    const test::Picture menu = test::Picture::fromPng(temp.file("menu.png"));
    ASSERT_EQ(menu.width(), 1024);
    EXPECT_NEAR(menu.brightness(LevelPatch, 10) / level.brightness(LevelPatch, 10), 0.5, 0.06)
        << "the open menu halves the level's brightness";

    const int load =
        find("WebViewWrapper.loadUrl " +
             news.url("/content/embed/pauseMenu/?d=android&p=svx&a=full&v=1.0.4&sw=1024&sh=768&i="));
    ASSERT_GE(load, 0) << output;
    EXPECT_NE(log[load].find("&c=androidmarket"), std::string::npos) << log[load];
    EXPECT_GE(news.requestCount(), 1);
    const int leave =
        find("FlurryAgent.onEvent Menu From Pause Menu {LevelID=0000classroom_press_play}", load);
    ASSERT_GT(leave, load);
    const int shown = find("WebViewWrapper.show", load);
    EXPECT_TRUE(shown > load && shown < leave) << "the news page shows beside the open menu";

    EXPECT_GT(find("FlurryAgent.onEvent Choose Chapter Level", leave), leave)
        << "the level selection is back";
    EXPECT_GT(find("FlurryAgent.onEvent Start Chapter Level {LevelID=0000classroom_press_play}", leave),
              leave);
    const test::Picture setUp = test::Picture::fromPng(temp.file("setup.png"));
    const test::Picture running = test::Picture::fromPng(temp.file("running.png"));
    ASSERT_EQ(running.width(), 1024);
    EXPECT_TRUE(differInside(setUp, running, {904, 260, 120, 120}))
        << "the play button turned into the stop button";
    EXPECT_TRUE(differInside(setUp, running, {0, 0, 100, 100})) << "the pause menu slid away while it runs";
    const test::Picture later = test::Picture::fromPng(temp.file("later.png"));
    EXPECT_TRUE(differInside(running, later, {100, 100, 780, 540})) << "the contraption moves";
    const int again =
        find("FlurryAgent.onEvent Start Chapter Level {LevelID=0000classroom_press_play}", leave);
    EXPECT_GT(find("FlurryAgent.onEvent Complete Chapter Level (Unique) {Activations=1, "
                   "LevelID=0000classroom_press_play",
                   again),
              again)
        << "it runs to the level's completion";

    Containers::DataDictionary settings;
    ASSERT_TRUE(loadDataFile("Settings.plist", settings));
    EXPECT_FALSE(settings.GetValueBool("soundEffectsOn")) << "the sound switch stored the sound off";
}

// The first chapter finished in the host: its first level, the only one missing, completed by its play
// button, played again from the results, then left by the menu button through the chapter-completed and
// all-stars screens to the closing comic over the chapter selection; both completion flags and the comic's
// are stored.
TEST_F(DesktopHostTest, TheLastLevelOfTheFirstChapterLeadsThroughBothRewardScreensToTheClosingComic)
{
    ASSERT_TRUE(writeFirstChapterAllButItsFirstLevel());
    temp.write("chapter.txt", e2e::afterMainMenu() + tapAt(PlayFrame, 512, 540) + tapAt(258, 964, 320) +
                                  "858 screenshot " + temp.file("results.png") + "\n" + tapAt(868, 512, 600) +
                                  tapAt(958, 964, 320) + tapAt(1578, 392, 600) + "1658 screenshot " +
                                  temp.file("completed.png") + "\n" + tapAt(1668, 512, 680) +
                                  "1748 screenshot " + temp.file("stars.png") + "\n" + tapAt(1758, 512, 680) +
                                  "1858 screenshot " + temp.file("comic.png") + "\n1908 quit\n");
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 2200 --script " + temp.file("chapter.txt")), 0) << output;

    const int completed =
        find("FlurryAgent.onEvent Complete Chapter Level {Activations=1, FirstTimeCompleted=yes");
    ASSERT_GE(completed, 0) << output;
    const int retry = find(
        "FlurryAgent.onEvent Continue Chapter Level {LevelID=0000classroom_press_play, Stars=3}", completed);
    ASSERT_GT(retry, completed);
    const int again =
        find("FlurryAgent.onEvent Complete Chapter Level {Activations=3, FirstTimeCompleted=no", retry);
    ASSERT_GT(again, retry) << "played again";
    EXPECT_GT(find("FlurryAgent.onEvent Menu from Result Screen {LevelID=0000classroom_press_play}", again),
              again);

    const test::Picture results = test::Picture::fromPng(temp.file("results.png"));
    const test::Picture completedScreen = test::Picture::fromPng(temp.file("completed.png"));
    const test::Picture stars = test::Picture::fromPng(temp.file("stars.png"));
    const test::Picture comic = test::Picture::fromPng(temp.file("comic.png"));
    ASSERT_EQ(comic.width(), 1024);
    EXPECT_GT(results.at(392, 450)[0], 200) << "the first star is stamped";
    EXPECT_TRUE(differInside(results, completedScreen, {0, 0, 1024, 768}));
    EXPECT_TRUE(differInside(completedScreen, stars, {112, 50, 800, 130})) << "another congratulation";
    EXPECT_FALSE(differInside(completedScreen, stars, {402, 642, 220, 76})) << "the same Next button";
    EXPECT_EQ(comic.at(5, 5), comic.at(1018, 762)) << "the closing comic's background";

    ASSERT_TRUE(crypto::KeyStore::load(
        test::TempDir::read(std::string(LU4M_ASSET_TREE) + "/config/keys.txt").c_str()));
    const std::string file = test::TempDir::read(temp.file("data/State/Profile0/GameProgress.bin"));
    lang::Array<unsigned char> ciphered;
    ciphered.resize(static_cast<int>(file.size()));
    std::copy(file.begin(), file.end(), ciphered.data());
    lang::Array<unsigned char> plain;
    ASSERT_TRUE(lang::AESUtil(lang::AESUtil::KEY_LENGTH_256)
                    .decrypt(crypto::KeyStore::getFileKey(), ciphered, plain));
    // After the file's 8-byte header, the first chapter's record from byte 32.
    ASSERT_GT(plain.size(), 8 + 34);
    EXPECT_EQ(plain[8 + 33], 1) << "the chapter-completed screen was shown";
    EXPECT_EQ(plain[8 + 34], 1) << "the all-stars screen was shown";
    Containers::DataDictionary chapter;
    ASSERT_TRUE(loadDataFile("State/Profile0/LOCATION_CLASSROOM.plist", chapter));
    EXPECT_TRUE(chapter.GetValueBool("Finished")) << "the closing comic is seen";
}

} // namespace
