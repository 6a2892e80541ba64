/*
 * Checks the list of levels a location holds: building paths from it, adding, finding and removing
 * names, and storing the list as a property list. Names are checked when they are added, when a
 * file is loaded and again when a path is built, because a record can also be filled directly. The
 * file tests use a fixture that creates just the Downloaded folder, so a save there works and a
 * save to another folder fails.
 */
#include "world/progress/LocationInfoUtils.h"

#include "Containers/DataDictionary.h"
#include "SavedDataFixture.h"
#include "lang/Format.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{

using Containers::DataDictionary;
using zq::LocationInfo;
using zq::LocationInfoUtils;

// The folder is copied without a length check, so callers must pass one that fits. The levels are
// named level0, level1 and so on, which lets tests tell from a name where it stood.
LocationInfo locationWith(const char* folder, int levels)
{
    LocationInfo info;
    std::strcpy(info.folder, folder);
    for (int i = 0; i < levels; ++i)
    {
        EXPECT_TRUE(LocationInfoUtils::AddLevel(info, lang::Format("level{0}", i).format()));
    }
    return info;
}

// Three folders lie directly in the data directory; other names, including the same word in
// different case, are placed under Data/Levels.
TEST(LocationInfoUtils, LevelPathsFollowTheLocationFolder)
{
    const struct
    {
        const char* folder;
        const char* expected;
    } cases[] = {
        {"01_Backyard", "Data/Levels/01_Backyard/level0"},
        {"00_Classroom", "Data/Levels/00_Classroom/level0"},
        {"02_Room", "Data/Levels/02_Room/level0"},
        {"03_Treehouse", "Data/Levels/03_Treehouse/level0"},
        {"Sandbox", "Sandbox/level0"},
        {"Downloaded", "Downloaded/level0"},
        {"Featured", "Featured/level0"},
        // Only the exact folder names are data-directory folders.
        {"sandbox", "Data/Levels/sandbox/level0"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.expected,
                     LocationInfoUtils::CreateLevelPathName(locationWith(c.folder, 1), 0).c_str());
    }
}

TEST(LocationInfoUtils, LevelPathIsRefusedForBadIndexesAndNames)
{
    LocationInfo info = locationWith("Sandbox", 2);
    EXPECT_STREQ("", LocationInfoUtils::CreateLevelPathName(info, -1).c_str());
    // With two levels, index 2 is the first one past the end.
    EXPECT_STREQ("", LocationInfoUtils::CreateLevelPathName(info, 2).c_str());
    // A record filled by other hands.
    std::strcpy(info.levels[1], "../Settings");
    EXPECT_STREQ("", LocationInfoUtils::CreateLevelPathName(info, 1).c_str());
    // The count now claims more levels than the array has, so index 200 passes a check against
    // levelCount and must be stopped by the array's own limit.
    info.levelCount = 500;
    EXPECT_STREQ("", LocationInfoUtils::CreateLevelPathName(info, 200).c_str());
    std::strcpy(info.folder, "../State");
    // Level 0 still has a good name, so it is the folder that gets the path refused.
    EXPECT_STREQ("", LocationInfoUtils::CreateLevelPathName(info, 0).c_str());
}

TEST(LocationInfoUtils, AddLevelRefusesAFullListAndNamesThatAreNoPlainFileName)
{
    LocationInfo info = locationWith("Sandbox", LocationInfo::MaxLevels);
    const LocationInfo before = info;
    EXPECT_FALSE(LocationInfoUtils::AddLevel(info, "one_more"));
    // A refused name must leave the full record unchanged to the last byte.
    EXPECT_EQ(0, std::memcmp(&before, &info, sizeof info));

    LocationInfo empty;
    lang::String embeddedNul;
    // The length is given explicitly because a plain literal would end at the zero byte and arrive
    // as the valid name "a".
    embeddedNul.assign("a\0b", 3);
    const lang::String refused[] = {"",     "..",        "../x",      "a/b",
                                    "a\\b", "tab\there", embeddedNul, std::string(64, 'x').c_str()};
    for (const lang::String& name : refused)
    {
        EXPECT_FALSE(LocationInfoUtils::AddLevel(empty, name)) << name.c_str();
    }
    EXPECT_EQ(0, empty.levelCount);
    // 63 letters and the terminator make 64 bytes, the longest name accepted; the 64 letters in
    // the list above were one too many.
    EXPECT_TRUE(LocationInfoUtils::AddLevel(empty, std::string(63, 'x').c_str()));
}

TEST(LocationInfoUtils, GetLevelIndexIgnoresCase)
{
    LocationInfo info;
    EXPECT_EQ(-1, LocationInfoUtils::GetLevelIndex(info, "Level3"));
    LocationInfoUtils::AddLevel(info, "level1");
    LocationInfoUtils::AddLevel(info, "level3");
    EXPECT_EQ(1, LocationInfoUtils::GetLevelIndex(info, "Level3"));
    EXPECT_EQ(-1, LocationInfoUtils::GetLevelIndex(info, "Level4"));
    // A null name is simply not found.
    EXPECT_EQ(-1, LocationInfoUtils::GetLevelIndex(info, nullptr));
}

TEST(LocationInfoUtils, RemoveLevelMovesTheLaterNamesDown)
{
    LocationInfo info = locationWith("Sandbox", 4);
    // Removing index 1 turns level0, level1, level2, level3 into level0, level2, level3, so
    // indexes held by a caller for later levels are off by one afterwards.
    ASSERT_TRUE(LocationInfoUtils::RemoveLevel(info, 1));
    ASSERT_EQ(3, info.levelCount);
    EXPECT_STREQ("level0", info.levels[0]);
    EXPECT_STREQ("level2", info.levels[1]);
    EXPECT_STREQ("level3", info.levels[2]);
    ASSERT_TRUE(LocationInfoUtils::RemoveLevel(info, 2));
    EXPECT_EQ(2, info.levelCount);
    EXPECT_STREQ("level2", info.levels[1]);
    // After two removals the count is 2, so index 2 no longer names a level.
    EXPECT_FALSE(LocationInfoUtils::RemoveLevel(info, 2));
    EXPECT_FALSE(LocationInfoUtils::RemoveLevel(info, -1));
    EXPECT_EQ(2, info.levelCount);
}

TEST(LocationInfoUtils, GenerateUniqueFilenameDiffersInMoreThanCaseAndFits)
{
    LocationInfo info;
    for (int i = 0; i < 20; ++i)
    {
        char name[64] = "Mine";
        LocationInfoUtils::GenerateUniqueFilename(info, name, sizeof name);
        ASSERT_EQ(0, std::strncmp(name, "Mine", 4));
        ASSERT_TRUE(LocationInfoUtils::IsValidLevelName(name));
        EXPECT_EQ(-1, LocationInfoUtils::GetLevelIndex(info, name)) << name;
        // Adding the name in upper case makes the next round meaningful: a candidate that differs
        // from it in case alone would be found by GetLevelIndex and fail the check above.
        ASSERT_TRUE(LocationInfoUtils::AddLevel(info, lang::String(name).toUpperCase()));
    }

    // The nine letters and the terminator fill the buffer, so the base name has to be shortened to
    // make room for whatever makes it unique. The first four letters must survive.
    char small[10] = "abcdefghi";
    LocationInfoUtils::GenerateUniqueFilename(info, small, sizeof small);
    EXPECT_EQ(0, std::strncmp(small, "abcd", 4));
    EXPECT_LE(std::strlen(small), 9u);
}

TEST(LocationInfoUtils, MaxStarCountIsThreePerLevel)
{
    // 20 levels of three stars each give 60.
    EXPECT_EQ(60, LocationInfoUtils::GetMaxStarCount(locationWith("Sandbox", 20)));
    EXPECT_EQ(0, LocationInfoUtils::GetMaxStarCount(LocationInfo()));
}

class LocationFile : public test::SavedDataFixture
{
protected:
    void SetUp() override
    {
        SavedDataFixture::SetUp();
        std::filesystem::create_directory(path("Downloaded"));
    }

    // A location file of the folder listing the given names.
    void writeLocation(const char* folder, const char* title, const lang::Array<lang::String>& names)
    {
        // The names go into the file without passing AddLevel, so a test can store ones that
        // AddLevel would refuse. The list is a dictionary with the keys "0", "1" and so on.
        DataDictionary dictionary;
        dictionary.AddValueString("name", title);
        auto* const levels = new DataDictionary();
        for (int i = 0; i < names.size(); ++i)
        {
            levels->AddValueString(lang::Format("{0}", i).format(), names[i]);
        }
        dictionary.AddValueArray("levels", levels);
        ASSERT_TRUE(zq::SerializationUtils::SaveDictionary(
            dictionary, zq::SerializationUtils::AllocPathFromDocs(folder, "0_Location.plist")));
    }
};

TEST_F(LocationFile, SavedListLoadsBackFromTheDataDirectory)
{
    LocationInfo saved = locationWith("Downloaded", 3);
    std::strcpy(saved.name, "Shared");
    ASSERT_TRUE(LocationInfoUtils::Save(saved, "Downloaded"));
    EXPECT_TRUE(exists("Downloaded/0_Location.plist"));

    // The target starts with another folder and more levels than the file has. The byte comparison
    // below then fails if loading leaves behind even an old name past the new count.
    LocationInfo loaded = locationWith("Sandbox", 5);
    LocationInfoUtils::LoadFromDocs(loaded, "Downloaded");
    EXPECT_EQ(-1, loaded.index);
    EXPECT_EQ(0, std::memcmp(&saved, &loaded, sizeof saved));
}

TEST_F(LocationFile, ListOfMoreThanNinetySixLevelsKeepsTheFirstNinetySix)
{
    lang::Array<lang::String> names;
    for (int i = 0; i < 100; ++i)
    {
        names.add(lang::Format("level{0}", i).format());
    }
    writeLocation("Downloaded", "Many", names);
    LocationInfo info;
    LocationInfoUtils::LoadFromDocs(info, "Downloaded");
    // The 100 stored names are cut at the record's limit, so level96 to level99 are dropped.
    ASSERT_EQ(96, info.levelCount);
    EXPECT_STREQ("level0", info.levels[0]);
    EXPECT_STREQ("level95", info.levels[95]);
}

TEST_F(LocationFile, HostileFileIsCutToTheRecordAndBadNamesAreLeftOut)
{
    lang::Array<lang::String> names;
    names.add("first");
    names.add("../../Settings");
    names.add(std::string(70, 'y').c_str());
    names.add("second");
    // The title is 64 bytes long: 62 letters and one character of two UTF-8 bytes. The expected 62
    // letters show that the character is dropped whole, not split after its first byte.
    const std::string longTitle = std::string(62, 't') + "\xC3\xA9";
    writeLocation("Downloaded", longTitle.c_str(), names);

    LocationInfo info;
    LocationInfoUtils::LoadFromDocs(info, "Downloaded");
    // The path and the name of 70 letters are skipped, not shortened, and "second" moves up so
    // that the list has no gap.
    ASSERT_EQ(2, info.levelCount);
    EXPECT_STREQ("first", info.levels[0]);
    EXPECT_STREQ("second", info.levels[1]);
    EXPECT_EQ(std::string(62, 't'), info.name);
    EXPECT_STREQ("Downloaded", info.folder);

    // A folder name cut to fit would be another folder's.
    LocationInfoUtils::LoadFromDocs(info, std::string(40, 'f').c_str());
    EXPECT_STREQ("", info.folder);
    // The count is forced to 1 so that index 0 is in range and the refusal must come from the
    // names in the record.
    info.levelCount = 1;
    EXPECT_STREQ("", LocationInfoUtils::CreateLevelPathName(info, 0).c_str());
}

TEST_F(LocationFile, MissingLocationFileGivesAnEmptyList)
{
    LocationInfo info = locationWith("Sandbox", 3);
    LocationInfoUtils::LoadFromDocs(info, "Featured");
    // The three old levels are gone although there was no file to replace them, while the folder
    // is still set to the one asked for.
    EXPECT_EQ(0, info.levelCount);
    EXPECT_EQ(-1, info.index);
    EXPECT_STREQ("Featured", info.folder);

    // Without the host no chapter file can be read, but the chapter is named.
    LocationInfoUtils::Load(info, 2);
    EXPECT_EQ(2, info.index);
    EXPECT_EQ(0, info.levelCount);
    EXPECT_STREQ("02_Room", info.folder);

    // Chapters run from 0 to 3, so 4 resets both the index and the folder that the previous load
    // had set.
    LocationInfoUtils::Load(info, 4);
    EXPECT_EQ(-1, info.index);
    EXPECT_STREQ("", info.folder);
}

TEST_F(LocationFile, FailedSaveIsReported)
{
    // The fixture didn't create Sandbox, so there is no place to write the file.
    EXPECT_FALSE(LocationInfoUtils::Save(locationWith("Sandbox", 1), "Sandbox"));
}

} // namespace
