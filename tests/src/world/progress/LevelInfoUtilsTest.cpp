/*
 * Checks how a level's title is found on disk and how two edits change a level record. A title
 * comes from the property list named after the level in its location's folder; for a location with
 * a chapter index it is remembered once found, otherwise it is read again on each call. The
 * fixture therefore lists the levels first, and the tests rewrite the files between calls to see
 * which answer comes back.
 */
#include "world/progress/LevelInfoUtils.h"

#include "Containers/DataDictionary.h"
#include "SavedDataFixture.h"
#include "world/levels/LevelInfo.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{

using zq::LevelInfoUtils;
using zq::LocationInfo;

class LevelTitles : public test::SavedDataFixture
{
protected:
    void SetUp() override
    {
        SavedDataFixture::SetUp();
        // The folder must exist before writeTitle runs, since saving doesn't create it.
        std::filesystem::create_directory(path("Sandbox"));
        std::strcpy(info.folder, "Sandbox");
        zq::LocationInfoUtils::AddLevel(info, "first");
        zq::LocationInfoUtils::AddLevel(info, "second");
    }

    // A null title still writes a file, but one without the title key, which is a different case
    // from a missing file.
    void writeTitle(const char* level, const char* title, const char* folder = "Sandbox")
    {
        Containers::DataDictionary dictionary;
        if (title)
        {
            dictionary.AddValueString("title", title);
        }
        ASSERT_TRUE(zq::SerializationUtils::SaveDictionary(
            dictionary, zq::SerializationUtils::AllocPathFromDocs(folder, lang::String(level) + ".plist")));
    }

    LocationInfo info;
};

TEST_F(LevelTitles, TitlesOfDataDirectoryLocationsAreReadEveryTime)
{
    writeTitle("first", "One");
    EXPECT_STREQ("One", LevelInfoUtils::LoadLevelTitle(0, info, false).c_str());
    writeTitle("first", "Uno");
    EXPECT_STREQ("Uno", LevelInfoUtils::LoadLevelTitle(0, info, false).c_str());
    writeTitle("second", nullptr);
    // Both calls give an empty title for different reasons: level 1 has a file without a title,
    // and index 2 is past the two listed levels.
    EXPECT_STREQ("", LevelInfoUtils::LoadLevelTitle(1, info, false).c_str());
    EXPECT_STREQ("", LevelInfoUtils::LoadLevelTitle(2, info, false).c_str());
}

TEST_F(LevelTitles, TitlesOfChaptersAreCachedOnceFound)
{
    info.index = 3;
    // The miss must not be remembered, or the title written next would never be found.
    EXPECT_STREQ("", LevelInfoUtils::LoadLevelTitle(1, info, false).c_str());
    writeTitle("second", "Two");
    EXPECT_STREQ("Two", LevelInfoUtils::LoadLevelTitle(1, info, false).c_str());
    writeTitle("second", "Dos");
    EXPECT_STREQ("Two", LevelInfoUtils::LoadLevelTitle(1, info, false).c_str());
}

TEST_F(LevelTitles, AChapterTitleAnswersOnlyForTheFileItWasReadFrom)
{
    // Two chapters of one index in other folders, each with its own title in a level of the same name.
    LocationInfo chapters[2];
    const char* const folders[2] = {"Downloaded", "Featured"};
    const char* const titles[2] = {"Ein", "Un"};
    for (int i = 0; i < 2; ++i)
    {
        std::filesystem::create_directory(path(folders[i]));
        std::strcpy(chapters[i].folder, folders[i]);
        chapters[i].index = 2;
        zq::LocationInfoUtils::AddLevel(chapters[i], "first");
        writeTitle("first", titles[i], folders[i]);
    }
    EXPECT_STREQ("Ein", LevelInfoUtils::LoadLevelTitle(0, chapters[0], false).c_str());
    // Index, level number and level name equal those of the previous call, so a cache that ignored
    // the folder would answer "Ein" here.
    EXPECT_STREQ("Un", LevelInfoUtils::LoadLevelTitle(0, chapters[1], false).c_str());
    // The same path in the bundle is another file, which has none.
    EXPECT_STREQ("", LevelInfoUtils::LoadLevelTitle(0, chapters[0], true).c_str());
}

TEST(LevelInfoUtils, EditedLevelIsNeitherTestedNorShared)
{
    zq::LevelInfo info;
    info.tested = 1;
    info.sharedPublicly = 1;
    std::strcpy(info.serverPath, "levels/42");
    std::strcpy(info.title, "Kept");
    LevelInfoUtils::MarkAsEdited(info);
    EXPECT_EQ(0, info.tested);
    EXPECT_EQ(0, info.sharedPublicly);
    EXPECT_STREQ("", info.serverPath);
    EXPECT_STREQ("Kept", info.title);
}

TEST(LevelInfoUtils, AuthorNameIsCutToItsField)
{
    zq::LevelInfo info;
    std::strcpy(info.authorName, "A much longer earlier name");
    LevelInfoUtils::SetAuthorName(info, "Bo");
    EXPECT_STREQ("Bo", info.authorName);
    // Byte 3 held the "u" of the longer name. It must be zero now, so the rest of the field is
    // cleared and not just ended after "Bo".
    EXPECT_EQ(0, info.authorName[3]);
    LevelInfoUtils::SetAuthorName(info, std::string(100, 'n').c_str());
    // Of 100 letters 63 remain, which leaves one byte for the terminator.
    EXPECT_EQ(std::string(63, 'n'), info.authorName);
    LevelInfoUtils::SetAuthorName(info, nullptr);
    EXPECT_STREQ("", info.authorName);
}

} // namespace
