/*
 * Finds the Play button by its view name and turns the centre of its frame into a point whose y
 * counts up from the bottom of the screen.
 */
#include "screens/game/GameSceneTutorialScreen.h"

#include "shell/GameParams.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/View.h"

namespace UI
{

bool GameSceneTutorialScreen::FindPlayButtonCentre(zq::Vec2& centre) const
{
    if (!SceneManager::HasInstance())
    {
        return false;
    }
    const Scene* const scene = SceneManager::Instance()->GetScene("GameScene");
    const View* const button = scene != nullptr ? scene->FindView("ButtonPlay") : nullptr;
    if (button == nullptr)
    {
        return false;
    }
    const UIRect frame = button->GetFrame();
    // With a screen 600 high, a button at y 20 and 100 high gives 600 - 20 - 50 = 530.
    centre = {frame.x + frame.width / 2.0f,
              zq::GameParams::NativeScreenHeight - frame.y - frame.height / 2.0f};
    return true;
}

} // namespace UI
