/*
 * Checks that a placeholder scene carries its own name in a label and paints its colour on screen,
 * and that the main menu sets the theme playing. The first test builds and registers a scene
 * itself, makes it the root, draws it and reads a pixel back; the second asks for a scene by name
 * and looks at the music's state.
 */
#include "screens/levels/StandInScene.h"

#include "src/screens/ScreenFixture.h"
#include "gr/Context.h"
#include "screens/menus/MainMenuScene.h"
#include "screens/levels/FeaturedLevelsScene.h"
#include "support/GlesContext.h"
#include "ui/SceneManager.h"

#include <gtest/gtest.h>

namespace
{

using UI::ResourceProxy;

class StandInSceneTest : public screentest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        proxy->Load(ResourceProxy::LOAD_COMMON);
        proxy->Load(ResourceProxy::LOAD_MENUS);
    }
};

TEST_F(StandInSceneTest, AScreenToComeShowsItsColourAndItsName)
{
    UI::StandInScene* const menu = new UI::FeaturedLevelsScene();
    menu->Init(context.ptr(), &audio);
    UI::SceneManager::Instance()->RegisterScene(*menu);
    const UI::View* const name = menu->FindView("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(static_cast<const UI::LabelView*>(name)->GetText(), "FeaturedLevelsScene");
    EXPECT_EQ(static_cast<const UI::LabelView*>(name)->GetFontName(), "FONT_3");
    EXPECT_EQ(menu->GetView()->GetFrame().width, 1024.0f);

    UI::SceneManager::Instance()->SetRootScene("FeaturedLevelsScene");
    frames(2);
    {
        // The inner scope ends the RenderScene object before the pixel is read back.
        const gr::Context::RenderScene scene(context.ptr());
        context->setRenderState2D(gr::RenderState2D());
        context->setClipRect(gr::RenderState2D().clipRect);
        UI::SceneManager::Instance()->Draw();
    }
    const unsigned int colour = menu->GetColour();
    const test::GlesContext::Rgba corner = surface.pixel(1, 1);
    // The colour is packed as 0xRRGGBB, so 0x336699 would give 0x33, 0x66 and 0x99.
    EXPECT_EQ(corner[0], (colour >> 16) & 0xFF);
    EXPECT_EQ(corner[1], (colour >> 8) & 0xFF);
    EXPECT_EQ(corner[2], colour & 0xFF);
}

TEST_F(StandInSceneTest, TheMainMenuStartsTheThemeAsItComes)
{
    UI::SceneManager::Instance()->SetRootScene("MainMenuScene");
    frames(2);
    EXPECT_EQ(music.current, zq::AudioId::Theme);
    EXPECT_EQ(music.state, zq::BackgroundMusic::Playing);
}

} // namespace
