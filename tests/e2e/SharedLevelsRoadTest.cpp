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

class SharedLevelsRoadTest : public e2e::LevelServerHostFixture
{
};

// The featured pack stored at start-up, and the ninth level added to "Downloaded" by its link, once: the
// same link again is refused before it asks the server anything.
TEST_F(SharedLevelsRoadTest, StartUpStoresTheFeaturedPackAndALinkAddsItsLevelToDownloadedOnce)
{
    ASSERT_TRUE(writeProgress());
    const std::string ninth = seeded[SeededCount - 1];
    // The pack takes some seconds beside the splash: Play comes well after it is in.
    ASSERT_EQ(runPacedScript(tapAt(420, 512, 540) + "480 screenshot " + temp.file("chapters.png") + "\n" +
                                 "500 url " + linkTo(ninth) + "\n" + "640 screenshot " +
                                 temp.file("linked.png") + "\n" + "660 url " + linkTo(ninth) + "\n720 quit\n",
                             800),
              0)
        << output;

    Containers::DataDictionary featured;
    ASSERT_TRUE(loadDataFile("Featured/0_Location.plist", featured));
    const Containers::DataDictionary* const levels = featured.GetValueArray("levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->Size(), FeaturedCount);
    for (int i = 0; i < FeaturedCount; ++i)
    {
        EXPECT_STREQ(levels->GetValueString(i).c_str(), seeded[i].c_str()) << "the pack's order";
        EXPECT_EQ(test::TempDir::read(dataFile("Featured/" + seeded[i] + ".plist")), storedLevel(seeded[i]));
        EXPECT_NE(thumbnailColour("Featured", seeded[i])[3], 0) << seeded[i] << " has its thumbnail";
    }
    EXPECT_FALSE(std::filesystem::exists(dataFile("Featured/" + ninth + ".plist")));

    const test::Picture chapters = test::Picture::fromPng(temp.file("chapters.png"));
    ASSERT_EQ(chapters.width(), 1024) << output;
    // Play opens the chapters at the featured book, the pack's arrival marked on its corner.
    const test::Picture::Rgba badge = chapters.at(660, 200);
    EXPECT_TRUE(badge[0] > 180 && badge[1] < 120 && badge[2] < 120) << "the new-levels badge";

    EXPECT_EQ(test::TempDir::read(dataFile("Downloaded/" + ninth + ".plist")), storedLevel(ninth));
    EXPECT_NE(thumbnailColour("Downloaded", ninth)[3], 0);
    const std::string asked = requests();
    EXPECT_EQ(requestsFor(asked, "/android/" + ninth + ".plist"), 1) << asked;
}

} // namespace
