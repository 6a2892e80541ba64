#include "HostFixture.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using e2e::tapAt;

// The host's runs on a damaged asset tree, a data folder that takes no writes, and for thousands of frames.
class HostUnderFaultsTest : public e2e::HostFixture
{
protected:
    // A copy of the asset tree made of links, with real folders down to the file left out (or replaced by
    // the text when one is given).
    std::string treeWithout(const fs::path& left, const char* replacement = nullptr) const
    {
        const fs::path tree = LU4M_ASSET_TREE;
        const fs::path copy = fs::path(temp.path()) / "tree";
        fs::path from = tree;
        fs::path to = copy;
        fs::create_directories(to);
        for (const fs::path& part : left)
        {
            for (const auto& entry : fs::directory_iterator(from))
            {
                if (entry.path().filename() != part)
                {
                    fs::create_symlink(entry.path(), to / entry.path().filename());
                }
            }
            from /= part;
            to /= part;
            if (fs::is_directory(from))
            {
                fs::create_directory(to);
            }
        }
        if (replacement)
        {
            std::ofstream(to) << replacement;
        }
        return copy.string();
    }

    // The data folder with something in the way of every name the game writes: folders where it saves
    // files, files where it makes folders.
    void blockTheDataFolder() const
    {
        for (const char* file : {"BI_data.plist.tmp", "Settings.plist.tmp", "rootpath.test.tmp"})
        {
            fs::create_directories(dataFile(file));
        }
        for (const char* folder : {"State", "Solutions", "Downloaded", "Featured", "Sandbox"})
        {
            std::ofstream(dataFile(folder)) << "in the way\n";
        }
    }

    // Largest resident size of the last run, in kilobytes, as the launcher measured it.
    long peakKilobytes() const { return std::stol(test::TempDir::read(temp.file("peak.txt"))); }
};

const int MenuFrame = 300;

// Play on a fresh profile: the first chapter's opening comic, which the back key ends, then its first level.
std::string playNewGame()
{
    return tapAt(MenuFrame, 512, 540) + "385 key 4 down\n387 key 4 up\n";
}

TEST_F(HostUnderFaultsTest, AMissingOrDamagedScreenLayoutEndsTheRunNamingItsFile)
{
    struct Case
    {
        const char* file;
        const char* replacement;
        const char* script;
    };
    const Case cases[] = {
        {"MainMenuScene.xml", nullptr, "400 quit\n"},
        {"MainMenuScene.xml", "not a layout", "400 quit\n"},
        {"GameScene.xml", nullptr, "500 quit\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + (c.replacement ? " damaged" : " missing"));
        fs::remove_all(temp.file("tree"));
        fs::remove_all(temp.file("data"));
        const std::string tree = treeWithout(fs::path("Data") / "Common" / "XML" / c.file, c.replacement);
        temp.write("script.txt", playNewGame() + c.script);
        EXPECT_EQ(runHost("--frame-time 16.667 --frames 600 --script " + temp.file("script.txt"), tree), 1)
            << output;
        EXPECT_NE(output.find(std::string("lu4m-host: the game failed: Cannot read the screen settings ") +
                              "Data/Common/XML/" + c.file),
                  std::string::npos)
            << output;
    }
}

// A data folder that takes no writes loses the saves, never the game: the menu comes and a level starts.
TEST_F(HostUnderFaultsTest, ADataFolderThatTakesNoWritesPlaysOn)
{
    blockTheDataFolder();
    temp.write("play.txt", playNewGame() + "500 quit\n");
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 600 --script " + temp.file("play.txt")), 0) << output;
    const int press = find("FlurryAgent.onEvent Press Start {}");
    ASSERT_GE(press, 0) << output;
    EXPECT_GT(
        find("FlurryAgent.onEvent Activate Chapter Level (Unique) {LevelID=0000classroom_press_play}", press),
        press)
        << output;
    EXPECT_FALSE(fs::exists(dataFile("BI_data.plist")));
}

// Every frame is ended on the off-screen surface too, so that the driver keeps nothing of it: the idle main
// menu grows by well under a kilobyte a frame, where it once grew by about 93.
TEST_F(HostUnderFaultsTest, TheIdleMainMenuStaysTheSameSizeOverThousandsOfFrames)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator holds freed memory back, so the size says nothing of the driver";
#endif
    launcher = "/usr/bin/time -f %M -o " + temp.file("peak.txt");
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 500"), 0) << output;
    const long early = peakKilobytes();
    ASSERT_EQ(runHost("--frame-time 16.667 --frames 3000"), 0) << output;
    const long late = peakKilobytes();
    EXPECT_LT(late - early, 40 * 1024) << "from " << early << " kB at frame 500 to " << late << " kB at 3000";
}

} // namespace
