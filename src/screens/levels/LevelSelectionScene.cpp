/*
 * Ties the chapter picker's view to the stages of a scene change. Activation flags a tile rebuild
 * and starts the fade-in, thumbnails are asked for once the change is complete, and they are
 * released again when the scene has gone.
 */
#include "screens/levels/LevelSelectionScene.h"

#include "play/GameServices.h"
#include "screens/SceneViewUtils.h"
#include "ui/resources/ResourceProxy.h"

namespace UI
{

void LevelSelectionScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    SceneViewUtils::Init(*this, m_view, context, audio);
}

void LevelSelectionScene::Activate()
{
    Scene::Activate();
    GameServices::Get().playMusic(zq::AudioId::Theme);
    m_view.SetRefreshPending();
    m_view.Show(true);
}

void LevelSelectionScene::Inactivate()
{
    Scene::Inactivate();
    m_view.Hide(false);
}

void LevelSelectionScene::ActivationComplete()
{
    Scene::ActivationComplete();
    // Resources of the game and of the chapter's end are unloaded before the thumbnails are
    // requested; the view loads those in a later Update.
    ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_GAME);
    ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_CHAPTER_COMPLETE);
    m_view.SetThumbnailsPending();
}

void LevelSelectionScene::InactivationComplete()
{
    Scene::InactivationComplete();
    PurgeThumbs();
}

lang::String LevelSelectionScene::GetName() const
{
    return "LevelSelectionScene";
}

void LevelSelectionScene::PurgeThumbs()
{
    m_view.PurgeThumbs();
}

void LevelSelectionScene::SetReturningFromGame(bool returning)
{
    m_view.SetReturningFromGame(returning);
}

} // namespace UI
