#include "LevelServerHostFixture.h"

#include "Containers/DataDictionary.h"
#include "io/AppDataOutputStream.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using e2e::afterMainMenu;
using e2e::tapAt;
using e2e::thumbnailY;
using e2e::tileX;
using e2e::tileY;

// How often a request for the path was answered.
int requestsFor(const std::string& log, const std::string& path)
{
    int count = 0;
    for (size_t at = log.find("\"path\":\"" + path + "\""); at != std::string::npos;
         at = log.find("\"path\":\"" + path + "\"", at + 1))
    {
        ++count;
    }
    return count;
}

// The level browsers' buttons, and the OK of a notice.
const int BackX = 60, BackY = 60;
const int TrashX = 964, TrashY = 160;
const int NoticeOkX = 512, NoticeOkY = 482;

// The centre of the featured browser's corner button of tile k: 176 and 16 pixels from the tile's top left
// corner, which lies 96 and 125 pixels before its centre.
int cornerX(int k)
{
    return tileX(k) + 80;
}
int cornerY(int k)
{
    return tileY(k) - 109;
}

using e2e::ColourTolerance;
using SharedLevelsRoadTest = e2e::LevelServerHostFixture;

// The featured pack stored at start-up and shown with its thumbnails' colours; a corner press copies a
// featured level into "Downloaded", whose browser shows it; a link to the ninth level adds it there, and the
// same link again is refused with its notice before it asks the server anything; delete mode removes the
// copied level with its files and moves the ninth up.
TEST_F(SharedLevelsRoadTest, FeaturedLevelsAndALinkedLevelReachTheBrowsersAndDeleteModeRemovesOne)
{
    ASSERT_TRUE(writeProgress());
    const std::string ninth = seeded[SeededCount - 1];
    const int copied = 2;
    const std::string copiedLevel = seeded[copied];
    // Play comes once the pack is stored, and opens the chapters at the featured book; the downloaded one is
    // the next page. The copy is stored before the browsers are left, and the linked level before its
    // picture.
    const std::string road =
        e2e::afterMainMenu() + afterFeaturedPack() + tapAt(10, 512, 540) + shot(70, "chapters") +
        tapAt(90, 512, 384) + shot(170, "featured") + tapAt(190, cornerX(copied), cornerY(copied)) +
        shot(250, "copied") + e2e::afterDataFile("Downloaded/" + copiedLevel + ".plist") +
        tapAt(20, BackX, BackY) + tapAt(100, 968, 700) + tapAt(170, 512, 384) + shot(250, "downloaded") +
        "260 url " + linkTo(ninth) + "\n" + e2e::afterDataFile("Downloaded/" + ninth + ".plist") +
        shot(60, "linked") + "80 url " + linkTo(ninth) + "\n" + shot(120, "again") +
        tapAt(130, NoticeOkX, NoticeOkY) + tapAt(180, TrashX, TrashY) + tapAt(230, tileX(0), tileY(0)) +
        shot(280, "deleted") + "300 quit\n";
    ASSERT_EQ(runPacedScript(road, 6000), 0) << output;

    Containers::DataDictionary featured;
    ASSERT_TRUE(loadDataFile("Featured/0_Location.plist", featured));
    const Containers::DataDictionary* const levels = featured.GetValueArray("levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->Size(), FeaturedCount);
    for (int i = 0; i < FeaturedCount; ++i)
    {
        EXPECT_STREQ(levels->GetValueString(i).c_str(), seeded[i].c_str()) << "the pack's order";
        EXPECT_TRUE(holdsStoredLevel("Featured/" + seeded[i] + ".plist", seeded[i])) << seeded[i];
    }
    EXPECT_FALSE(std::filesystem::exists(dataFile("Featured/" + ninth + ".plist")));

    const test::Picture chapters = picture("chapters");
    ASSERT_EQ(chapters.width(), 1024) << output;
    const test::Picture::Rgba badge = chapters.at(660, 200);
    EXPECT_TRUE(badge[0] > 180 && badge[1] < 120 && badge[2] < 120) << "the featured book's new-levels badge";

    // Each featured tile shows its own thumbnail's colour, and no two are alike.
    const test::Picture browser = picture("featured");
    std::vector<test::Picture::Rgba> colours;
    for (int k = 0; k < FeaturedCount; ++k)
    {
        colours.push_back(thumbnailColour("Featured", seeded[k]));
        EXPECT_TRUE(e2e::near(browser.at(tileX(k), thumbnailY(k)), colours[k], ColourTolerance)) << seeded[k];
        for (int j = 0; j < k; ++j)
        {
            EXPECT_FALSE(e2e::near(colours[j], colours[k], ColourTolerance)) << seeded[j] << " " << seeded[k];
        }
    }
    const test::Picture copiedShot = picture("copied");
    const auto corner = [](const test::Picture& picture, int k)
    { return picture.at(tileX(k) + 80, tileY(k) - 109); };
    EXPECT_NE(corner(copiedShot, copied), corner(browser, copied)) << "the pressed corner button is disabled";
    EXPECT_EQ(corner(copiedShot, 0), corner(browser, 0));

    // The copy on the downloaded browser's first tile, the site's pale tile after it; the linked level next.
    const test::Picture downloadedShot = picture("downloaded");
    const test::Picture linked = picture("linked");
    const test::Picture again = picture("again");
    const test::Picture deleted = picture("deleted");
    const test::Picture::Rgba paper = downloadedShot.at(tileX(3), thumbnailY(0));
    EXPECT_TRUE(e2e::near(downloadedShot.at(tileX(0), thumbnailY(0)), colours[copied], ColourTolerance));
    EXPECT_TRUE(e2e::near(downloadedShot.at(tileX(1), thumbnailY(0)), paper, 16));
    const test::Picture::Rgba ninthColour = thumbnailColour("Downloaded", ninth);
    EXPECT_FALSE(e2e::near(ninthColour, colours[copied], ColourTolerance));
    EXPECT_TRUE(e2e::near(linked.at(tileX(1), thumbnailY(0)), ninthColour, ColourTolerance))
        << "the linked level";
    EXPECT_TRUE(e2e::near(linked.at(tileX(2), thumbnailY(0)), paper, 16));
    EXPECT_NE(again.at(NoticeOkX, NoticeOkY), linked.at(NoticeOkX, NoticeOkY))
        << "the notice of a stored level";
    EXPECT_TRUE(e2e::near(deleted.at(tileX(0), thumbnailY(0)), ninthColour, ColourTolerance)) << "moved up";
    EXPECT_TRUE(e2e::near(deleted.at(tileX(1), thumbnailY(0)), paper, 16));

    // The link asked for the ninth once, the copy for nothing.
    const std::string asked = requests();
    EXPECT_EQ(requestsFor(asked, "/android/" + ninth + ".plist"), 1) << asked;
    EXPECT_EQ(requestsFor(asked, "/android/" + copiedLevel + ".plist"), 1) << asked;

    EXPECT_TRUE(holdsStoredLevel("Downloaded/" + ninth + ".plist", ninth));
    for (const char* file : {".plist", "_175.jpg"})
    {
        EXPECT_FALSE(std::filesystem::exists(dataFile("Downloaded/" + copiedLevel + file))) << file;
        EXPECT_TRUE(std::filesystem::exists(dataFile("Featured/" + copiedLevel + file))) << file;
    }
    Containers::DataDictionary downloaded;
    ASSERT_TRUE(loadDataFile("Downloaded/0_Location.plist", downloaded));
    const Containers::DataDictionary* const kept = downloaded.GetValueArray("levels");
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->Size(), 1);
    EXPECT_STREQ(kept->GetValueString(0).c_str(), ninth.c_str());
}

// A shared level whose title is far longer than any list or label keeps: the link opens the downloaded
// levels' browser with it on the first tile, and so does the same link at a second start, which reads the
// stored level's title back.
TEST_F(SharedLevelsRoadTest, LevelWithAHugeTitleOpensTheDownloadedBrowserTwice)
{
    ASSERT_TRUE(writeProgress());
    Containers::DataDictionary level;
    ASSERT_TRUE(e2e::loadPlist(server->root.path(), "android/" + seeded[0] + ".plist", level));
    // One word, wider than any label, with a two-byte character across the 63rd byte, where the title is
    // cut.
    std::string title = "Abcde";
    while (title.size() < (100u << 10))
    {
        title += "Sch\xc3\xb6n";
    }
    level.AddValueString("title", title.c_str());
    const std::string uuid = "long_title";
    io::AppDataOutputStream::setRootPath(server->root.path().c_str());
    const bool saved = level.Save(("android/" + uuid + ".plist").c_str());
    io::AppDataOutputStream::setRootPath("");
    ASSERT_TRUE(saved);

    for (const char* run : {"first", "second"})
    {
        SCOPED_TRACE(run);
        // The browser shows the level once it is stored: its file first, then its thumbnail and the list.
        const std::string script = afterMainMenu() + "0 url " + linkTo(uuid) + "\n" +
                                   e2e::afterDataFile("Downloaded/" + uuid + ".plist") + shot(120, run) +
                                   "130 quit\n";
        ASSERT_EQ(runPacedScript(script, 2000), 0) << output;
        EXPECT_EQ(output.find("EXCEPTION:"), std::string::npos) << output;
        EXPECT_TRUE(holdsStoredLevel("Downloaded/" + uuid + ".plist", uuid));
        const test::Picture browser = picture(run);
        ASSERT_EQ(browser.width(), 1024) << output;
        const test::Picture::Rgba paper = browser.at(tileX(3), thumbnailY(0));
        const test::Picture::Rgba thumbnail = thumbnailColour("Downloaded", uuid);
        EXPECT_FALSE(e2e::near(thumbnail, paper, 16));
        EXPECT_TRUE(e2e::near(browser.at(tileX(0), thumbnailY(0)), thumbnail, ColourTolerance))
            << "the level's tile";
        EXPECT_TRUE(e2e::near(browser.at(tileX(1), thumbnailY(0)), paper, 16)) << "no other tile";
    }
    EXPECT_EQ(requestsFor(requests(), "/android/" + uuid + ".plist"), 1) << requests();
}

} // namespace
