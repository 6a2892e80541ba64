/*
 * Checks how the text singleton picks a language, looks up strings and builds localized image
 * names. Fixture tests that load texts write the text resource and set the device locale before
 * calling Init or the proxy's LoadLocalization, because both inputs must be in place when loading
 * reads them. Results are read back through the same singleton, so a second Init within a test
 * works on state left by the first. The last test runs without the fixture and covers the default
 * layout title on four threads.
 */
#include "ui/resources/Localization.h"

#include "../UiResourceFixture.h"
#include "game/TextGroupSet.h"
#include "lang/Throwable.h"
#include "world/levels/LevelLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{

class LocalizationTest : public uitest::UiResourceFixture
{
protected:
    // English, German and French texts of two IDs, with the locale codes given.
    void putThreeLanguages(const char* german = "de_DE")
    {
        putTexts({"en_EN", german, "fr_FR"}, {"LEVEL", "PLAY"},
                 {{"Level {0}", "Play"}, {"Stufe {0}", "Spielen"}, {"Niveau {0}", "Jouer"}});
    }

    // A null group and a Throwable both count as not loaded, so a test can ask about a locale
    // without failing on the lookup.
    static bool loaded(const char* locale)
    {
        try
        {
            return UI::Localization::Instance()->GetTextGroupSet()->getTextGroup(locale) != nullptr;
        }
        catch (const lang::Throwable&)
        {
            return false;
        }
    }
};

TEST_F(LocalizationTest, BeforeInitTheLanguageIsEnglishAndIdsStandForThemselves)
{
    const UI::Localization& texts = *UI::Localization::Instance();
    EXPECT_EQ(texts.GetActiveLanguage(), "en_EN");
    EXPECT_EQ(texts.GetLocalizedString("LEVEL_SHARE_CONTRAPTION_DEFAULT"), "LEVEL_SHARE_CONTRAPTION_DEFAULT");
}

TEST_F(LocalizationTest, TheDeviceLanguageIsChosenOnlyWhenTheFileListsItExactly)
{
    struct Case
    {
        const char* language;
        const char* country;
        // The German code as the file lists it.
        const char* fileGerman;
        const char* active;
        const char* play;
    };
    // The JVM prints the country in capitals, so a code of other letter case is the file's.
    const Case cases[] = {{"de", "DE", "de_DE", "de_DE", "Spielen"},
                          {"fr", "FR", "de_DE", "fr_FR", "Jouer"},
                          {"en", "US", "de_DE", "en_EN", "Play"},
                          {"de", "AT", "de_DE", "en_EN", "Play"},
                          {"de", "DE", "de_de", "en_EN", "Play"}};
    // For de and AT the code is de_AT; the file lists de_DE but no such entry, so the choice falls
    // back to en_EN and PLAY reads Play, not Spielen. The loop reuses one singleton, so each Init
    // must also replace the language of the previous case.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + "_" + c.country + " with " + c.fileGerman);
        putThreeLanguages(c.fileGerman);
        setDeviceLocale(c.language, c.country);
        UI::Localization* const texts = UI::Localization::Instance();
        texts->Init(assetPath(true, "localization_android").c_str());
        EXPECT_EQ(texts->GetActiveLanguage(), c.active);
        EXPECT_EQ(texts->GetLocalizedString("PLAY"), c.play);
        EXPECT_EQ(texts->GetLocalizedString("MISSING"), "MISSING");
        // Only the active language is in memory.
        EXPECT_TRUE(loaded(c.active));
        EXPECT_EQ(loaded("en_EN"), std::strcmp(c.active, "en_EN") == 0);
    }
}

TEST_F(LocalizationTest, ImageNamesTakeTheRegionAndStayCachedUntilTheNextInit)
{
    putThreeLanguages();
    setDeviceLocale("de", "DE");
    UI::Localization* const texts = UI::Localization::Instance();
    texts->Init(assetPath(true, "localization_android").c_str());
    const lang::String& title = texts->GetLocalizedImageString("Title");
    EXPECT_EQ(title, "Title_DE");
    // Comparing addresses shows that the second call returns the stored string rather than an
    // equal new one.
    EXPECT_EQ(&texts->GetLocalizedImageString("Title"), &title);

    // Another language set by hand keeps the cache; Init builds the names again.
    texts->SetActiveLanguage("fr_FR");
    EXPECT_EQ(texts->GetLocalizedImageString("Title"), "Title_DE");
    setDeviceLocale("en", "GB");
    texts->Init(assetPath(true, "localization_android").c_str());
    // en_GB is not listed, so en_EN is active, and the suffix EN comes from that code, not from
    // the device's country GB.
    EXPECT_EQ(texts->GetLocalizedImageString("Title"), "Title_EN");
}

TEST_F(LocalizationTest, AMissingTextResourceRaisesItsError)
{
    // No text file is written before this call, so the failed read must reach the caller.
    EXPECT_THROW(UI::Localization::Instance()->Init(assetPath(true, "localization_android").c_str()),
                 lang::Throwable);
}

TEST_F(LocalizationTest, TheProxyLoadsTheCommonTextResource)
{
    putThreeLanguages();
    setDeviceLocale("fr", "FR");
    proxy->LoadLocalization();
    EXPECT_EQ(UI::Localization::Instance()->GetLocalizedString("LEVEL"), "Niveau {0}");
}

// The sharing workers build layouts while the render thread builds its own, each with its own copy of
// the default title.
TEST(Localization, LayoutsBuiltOnSeveralThreadsGetTheDefaultTitle)
{
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    // Each thread counts in its own element and the vector never grows, so the captured references
    // stay valid and no lock is needed.
    for (int& count : wrong)
    {
        threads.emplace_back(
            [&count]
            {
                for (int i = 0; i < 200; ++i)
                {
                    const auto layout = std::make_unique<zq::LevelLayout>();
                    count += std::strcmp(layout->title, "LEVEL_SHARE_CONTRAPTION_DEFAULT") != 0 ? 1 : 0;
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    // With no fixture here, the test deletes the singleton itself, after the joins so that no
    // thread can still be using it.
    delete UI::Localization::Instance();
}

} // namespace
