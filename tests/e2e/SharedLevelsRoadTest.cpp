#include "LevelServerHostFixture.h"

#include "Containers/DataDictionary.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
const int TrashX = 964, TrashY = 160;
const int NoticeOkX = 512, NoticeOkY = 482;

using SharedLevelsRoadTest = e2e::LevelServerHostFixture;

// The featured pack stored at start-up; a link to the ninth level opens the downloaded browser, which shows
// it once stored in "Downloaded", the site's tile after it; the same link again is refused with its notice
// before it asks the server anything; delete mode removes the level with its files.
TEST_F(SharedLevelsRoadTest,
       TheFeaturedPackIsStoredAndALinkedLevelReachesTheDownloadedBrowserWhoseDeleteModeRemovesIt)
{
    ASSERT_TRUE(writeProgress());
    const std::string ninth = seeded[SeededCount - 1];
    // The pack takes some seconds beside the splash: Play comes well after it is in, and opens the chapters
    // at the featured book.
    const std::string road = tapAt(480, 512, 540) + shot(540, "chapters") + "560 url " + linkTo(ninth) +
                             "\n" + shot(700, "linked") + "720 url " + linkTo(ninth) + "\n" +
                             shot(760, "again") + tapAt(770, NoticeOkX, NoticeOkY) +
                             tapAt(820, TrashX, TrashY) + tapAt(870, tileX(0), tileY(0)) +
                             shot(920, "deleted") + "940 quit\n";
    ASSERT_EQ(runPacedScript(road, 1000), 0) << output;

    Containers::DataDictionary featured;
    ASSERT_TRUE(loadDataFile("Featured/0_Location.plist", featured));
    const Containers::DataDictionary* const levels = featured.GetValueArray("levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->Size(), FeaturedCount);
    for (int i = 0; i < FeaturedCount; ++i)
    {
        EXPECT_STREQ(levels->GetValueString(i).c_str(), seeded[i].c_str()) << "the pack's order";
        EXPECT_TRUE(holdsStoredLevel("Featured/" + seeded[i] + ".plist", seeded[i])) << seeded[i];
        EXPECT_NE(thumbnailColour("Featured", seeded[i])[3], 0) << seeded[i] << " has its thumbnail";
    }
    EXPECT_FALSE(std::filesystem::exists(dataFile("Featured/" + ninth + ".plist")));

    const test::Picture chapters = picture("chapters");
    ASSERT_EQ(chapters.width(), 1024) << output;
    const test::Picture::Rgba badge = chapters.at(660, 200);
    EXPECT_TRUE(badge[0] > 180 && badge[1] < 120 && badge[2] < 120) << "the featured book's new-levels badge";

    // The linked level on the downloaded browser's first tile, the site's pale tile after it.
    const test::Picture linked = picture("linked");
    const test::Picture again = picture("again");
    const test::Picture deleted = picture("deleted");
    const test::Picture::Rgba paper = linked.at(tileX(3), thumbnailY(0));
    EXPECT_FALSE(e2e::near(linked.at(tileX(0), thumbnailY(0)), paper, 16)) << "the linked level's thumbnail";
    EXPECT_TRUE(e2e::near(linked.at(tileX(1), thumbnailY(0)), paper, 16));
    EXPECT_NE(again.at(NoticeOkX, NoticeOkY), linked.at(NoticeOkX, NoticeOkY))
        << "the notice of a stored level";
    EXPECT_TRUE(e2e::near(deleted.at(tileX(0), thumbnailY(0)), paper, 16)) << "the site's tile moved up";

    // The link asked for the ninth once.
    const std::string asked = requests();
    EXPECT_EQ(requestsFor(asked, "/android/" + ninth + ".plist"), 1) << asked;

    for (const char* file : {".plist", "_175.jpg"})
    {
        EXPECT_FALSE(std::filesystem::exists(dataFile("Downloaded/" + ninth + file))) << file;
    }
    Containers::DataDictionary downloaded;
    ASSERT_TRUE(loadDataFile("Downloaded/0_Location.plist", downloaded));
    ASSERT_NE(downloaded.GetValueArray("levels"), nullptr);
    EXPECT_EQ(downloaded.GetValueArray("levels")->Size(), 0);
}

} // namespace
