/*
 * Pins the pixel scales of the four asset profiles and the settings that tie a font to its outline
 * font. The settings text is parsed back into a dictionary, so the checks rest on its keys and
 * values and not on its layout.
 */
#include "asset-build/fonts/FontBuild.h"

#include "Containers/DataDictionary.h"
#include "asset-build/AssetProfile.h"

#include <gtest/gtest.h>

namespace
{

using assetbuild::AssetProfile;
using assetbuild::FontBuild;
using assetbuild::FontRecipe;

TEST(AssetProfile, NamesAndScalesTheFourProfilesAsTheGameDerivesThem)
{
    const std::vector<AssetProfile> profiles = AssetProfile::all();
    ASSERT_EQ(profiles.size(), 4u);
    const struct
    {
        const char* name;
        float scale;
    } expected[] = {{"480X320", 0.46875f}, {"800X480", 0.70901f}, {"1024X768", 1.0f}, {"2048X1536", 2.0f}};
    for (size_t i = 0; i < profiles.size(); ++i)
    {
        EXPECT_EQ(profiles[i].name, expected[i].name);
        // The expected scale 0.70901 is rounded to five decimals, so an exact comparison would
        // fail.
        EXPECT_NEAR(profiles[i].pixelScale, expected[i].scale, 1e-5);
    }
}

TEST(FontBuild, SettingsNameEachOutlinedFontsOutlineAndStroke)
{
    std::vector<FontRecipe> fonts(2);
    fonts[0].name = "PLAIN";
    fonts[1].name = "FONT_3";
    fonts[1].outlined = true;
    fonts[1].outline = {"FONT_3_OUTLINES", 2, 0};
    Containers::DataDictionary settings;
    ASSERT_TRUE(settings.FromString(FontBuild::settings(fonts, 2.0f).c_str()));
    const Containers::DataDictionary* entries = settings.GetValueDictionary("Fonts");
    ASSERT_NE(entries, nullptr);
    // PLAIN never sets outlined, so FONT_3 alone gets an entry.
    EXPECT_EQ(entries->Size(), 1);
    const Containers::DataDictionary* entry = entries->GetValueDictionary("FONT_3");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetValueString("OutlineFont"), "FONT_3_OUTLINES");
    // The stroke of 2 is scaled like the glyphs: 2 * 2.0 gives an offset of 4 pixels on both axes.
    EXPECT_EQ(entry->GetValueInteger("OutlineOffsetX"), 4);
    EXPECT_EQ(entry->GetValueInteger("OutlineOffsetY"), 4);
}

} // namespace
