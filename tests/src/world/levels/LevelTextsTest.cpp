/*
 * Checks that a new level takes its title from the installed texts, and shows the bare text ID
 * when none are installed.
 */
#include "world/levels/LevelTexts.h"

#include "world/levels/LevelInfo.h"
#include "world/levels/LevelLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

// German texts of every ID.
class GermanTexts : public LevelTexts
{
public:
    lang::String GetLocalizedString(const lang::String& id) const override
    {
        // Any other ID gives "?", so a title asked for by the wrong ID fails the test.
        return id == "LEVEL_SHARE_CONTRAPTION_DEFAULT" ? "Meine Apparatur" : "?";
    }
};

// Takes the texts away again, whatever the test's outcome.
class InstalledTexts : public testing::Test
{
protected:
    // This body runs before the member german is destroyed, so no dangling pointer stays
    // installed.
    ~InstalledTexts() override { LevelTexts::Install(nullptr); }

    const GermanTexts german;
};

TEST_F(InstalledTexts, NewLevelsAreTitledInTheInstalledTextsOrByTheTextId)
{
    EXPECT_STREQ(LevelInfo().title, "LEVEL_SHARE_CONTRAPTION_DEFAULT");

    LevelTexts::Install(&german);
    EXPECT_STREQ(LevelInfo().title, "Meine Apparatur");
    EXPECT_STREQ(std::make_unique<LevelLayout>()->title, "Meine Apparatur");

    LevelTexts::Install(nullptr);
    EXPECT_STREQ(LevelInfo().title, "LEVEL_SHARE_CONTRAPTION_DEFAULT");
}

} // namespace
} // namespace zq
