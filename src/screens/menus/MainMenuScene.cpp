/*
 * Prepares the menu's resources before the scene becomes active, then starts the theme music and
 * shows the view.
 */
#include "screens/menus/MainMenuScene.h"

#include "play/GameServices.h"
#include "screens/SceneViewUtils.h"
#include "ui/resources/ResourceProxy.h"

namespace UI
{

void MainMenuScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    SceneViewUtils::Init(*this, m_view, context, audio);
}

void MainMenuScene::AboutToActivate()
{
    ResourceProxy::Instance()->Load(ResourceProxy::LOAD_MENUS);
    Scene::AboutToActivate();
}

void MainMenuScene::Activate()
{
    Scene::Activate();
    GameServices::Get().playMusic(zq::AudioId::Theme);
    // The sound setting may have changed on another screen, so the view's next Update reads it
    // again.
    m_view.SetRefreshToggles();
    m_view.Show(true);
}

lang::String MainMenuScene::GetName() const
{
    return "MainMenuScene";
}

} // namespace UI
