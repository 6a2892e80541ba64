/*
 * Reads the built localisation file with the game's text reader and compares it with the source
 * table, in both directions for the ids and text by text for each locale. The fixture must copy
 * the file before a test opens it, and the locale codes are loaded before the texts.
 */
#include "asset-build/texts/TextTable.h"
#include "engine/core/io/AssetHostFixture.h"
#include "game/TextGroupSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;

// The localised texts of the built tree, served by the real host and read by the game's text reader.
class BuiltTexts : public test::AssetHostFixture
{
protected:
    void SetUp() override
    {
        test::AssetHostFixture::SetUp();
        fs::create_directories(fs::path(assets.path()) / "Data/Common");
        fs::copy_file(fs::path(LU4M_ASSET_TREE) / "Data/Common/localization_android",
                      fs::path(assets.path()) / "Data/Common/localization_android");
    }
};

TEST_F(BuiltTexts, EveryLocaleOfTheTableHoldsEveryIdWithItsText)
{
    const std::string source = std::string(LU4M_SOURCE_DIR) + "/assets/texts.tsv";
    const assetbuild::TextTable table = assetbuild::TextTable::parse(source, test::TempDir::read(source));
    lang::Ptr<game::TextGroupSet> set = new game::TextGroupSet("Data/Common/localization_android");
    set->loadLocaleCodes();
    ASSERT_EQ(set->getLocales().size(), 2);
    EXPECT_EQ(set->getLocales()[0], "en_EN");
    EXPECT_EQ(set->getLocales()[1], "de_DE");
    ASSERT_NE(set->loadTextGroup("ALL"), nullptr);

    const std::set<std::string> tableIds(table.ids.begin(), table.ids.end());
    // A known id must be present, so an empty table cannot match an empty file.
    EXPECT_EQ(tableIds.count("LEVEL_SHARE_CONTRAPTION_DEFAULT"), 1u);
    for (size_t k = 0; k < table.locales.size(); ++k)
    {
        const game::TextGroup* group = set->getTextGroup(table.locales[k].c_str());
        lang::Array<lang::String> ids;
        group->getIDs(ids);
        std::set<std::string> fileIds;
        for (int i = 0; i < ids.size(); ++i)
        {
            fileIds.insert(ids[i].c_str());
        }
        // Comparing as sets ignores the order of the ids but fails on a missing one as well as on
        // an extra one.
        EXPECT_EQ(fileIds, tableIds) << table.locales[k];
        for (size_t i = 0; i < table.ids.size(); ++i)
        {
            // The table's texts are indexed by locale first and then by id, in step with locales
            // and ids.
            EXPECT_EQ(std::string(group->get(table.ids[i].c_str()).c_str()), table.texts[k][i])
                << table.locales[k] << " " << table.ids[i];
        }
    }
    // Written out by hand, so it does not depend on the table's parser.
    EXPECT_EQ(set->getTextGroup("de_DE")->get("LEVEL_SHARE_CONTRAPTION_DEFAULT"), "Meine Apparatur");
}

} // namespace
