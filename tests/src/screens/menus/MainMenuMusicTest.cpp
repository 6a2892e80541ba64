/*
 * Checks that making the main menu the root scene has the theme playing two frames later, with the
 * common and menu resource groups loaded before the scene comes.
 */
#include "screens/menus/MainMenuScene.h"

#include "src/screens/ScreenFixture.h"
#include "ui/scenes/SceneManager.h"

#include <gtest/gtest.h>

namespace
{

using UI::ResourceProxy;

class MainMenuMusicTest : public screentest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        proxy->Load(ResourceProxy::LOAD_COMMON);
        proxy->Load(ResourceProxy::LOAD_MENUS);
    }
};

TEST_F(MainMenuMusicTest, TheMainMenuStartsTheThemeAsItComes)
{
    UI::SceneManager::Instance()->SetRootScene("MainMenuScene");
    frames(2);
    EXPECT_EQ(music.current, zq::AudioId::Theme);
    EXPECT_EQ(music.state, zq::BackgroundMusic::Playing);
}

} // namespace
