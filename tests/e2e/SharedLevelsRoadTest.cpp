#include "LevelServerHostFixture.h"

#include "Containers/DataDictionary.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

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
    // The pack takes some seconds beside the splash: Play comes well after it is in, and opens the chapters
    // at the featured book; the downloaded one is the next page.
    const std::string road =
        tapAt(480, 512, 540) + shot(540, "chapters") + tapAt(560, 512, 384) + shot(640, "featured") +
        tapAt(660, cornerX(copied), cornerY(copied)) + shot(720, "copied") + tapAt(740, BackX, BackY) +
        tapAt(820, 968, 700) + tapAt(890, 512, 384) + shot(970, "downloaded") + "980 url " + linkTo(ninth) +
        "\n" + shot(1120, "linked") + "1140 url " + linkTo(ninth) + "\n" + shot(1180, "again") +
        tapAt(1190, NoticeOkX, NoticeOkY) + tapAt(1240, TrashX, TrashY) + tapAt(1290, tileX(0), tileY(0)) +
        shot(1340, "deleted") + "1360 quit\n";
    ASSERT_EQ(runPacedScript(road, 1450), 0) << output;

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

} // namespace
