/*
 * Checks the lookup of the Play button's centre with a bare scene registered under the expected
 * name, first without a manager, then without the button, then with both.
 */
#include "screens/game/GameSceneTutorialScreen.h"

#include "shell/GameParams.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/View.h"

#include <gtest/gtest.h>

#include <memory>

namespace screenstest
{
namespace
{

// A scene under the in-game screen's name, without the in-game screen's views.
class NamedGameScene : public UI::Scene
{
public:
    lang::String GetName() const override { return "GameScene"; }
};

TEST(GameSceneTutorialScreen, FindsTheCentreOfThePlayButtonOfTheGameSceneWithYUpwards)
{
    zq::deriveScreenParameters(480, 320, 0);
    const UI::GameSceneTutorialScreen screen;
    zq::Vec2 centre = {-1.0f, -1.0f};
    EXPECT_FALSE(screen.FindPlayButtonCentre(centre)) << "no scene manager";

    NamedGameScene* const scene = new NamedGameScene();
    scene->Init(nullptr, nullptr);
    UI::SceneManager::Instance()->RegisterScene(*scene);
    EXPECT_FALSE(screen.FindPlayButtonCentre(centre)) << "no Play button";

    // Subviews stay their owner's; this one outlives the scene.
    const std::unique_ptr<UI::View> button(new UI::View());
    button->SetViewName("ButtonPlay");
    button->SetFrame({400.0f, 100.0f, 80.0f, 40.0f});
    scene->GetView()->AddSubview(*button);
    // The frame's centre is x 400 + 80 / 2 = 440 and 100 + 40 / 2 = 120 from the top, which is
    // then subtracted from the screen's height.
    ASSERT_TRUE(screen.FindPlayButtonCentre(centre));
    EXPECT_FLOAT_EQ(centre.x, 440.0f);
    EXPECT_FLOAT_EQ(centre.y, zq::GameParams::NativeScreenHeight - 120.0f);
    // Removes the global manager, since the first check relies on there being none. The button is
    // freed afterwards, at the end of the scope.
    delete UI::SceneManager::Instance();
}

} // namespace
} // namespace screenstest
