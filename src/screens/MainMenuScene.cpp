/*
 * Starts the theme after the base's activation, and relies on the running application being a
 * GameApp.
 */
#include "screens/MainMenuScene.h"

#include "GameApp/GameApp.h"

namespace UI
{

MainMenuScene::MainMenuScene() : StandInScene(0xFF2E7D32) {}

void MainMenuScene::Activate()
{
    Scene::Activate();
    static_cast<GameApp*>(framework::App::get())->playMusic(zq::AudioId::Theme);
}

} // namespace UI
