/*
 * Ties the life of the scene to the view it holds: menu resources are loaded before activation,
 * the view is shown once the base class has activated, and it is hidden only when inactivation is
 * complete. The game and chapter-complete groups are released when activation ends.
 */
#include "screens/menus/ChapterSelectionScene.h"

#include "play/GameServices.h"
#include "screens/SceneViewUtils.h"
#include "ui/resources/ResourceProxy.h"

namespace UI
{

void ChapterSelectionScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    SceneViewUtils::Init(*this, m_view, context, audio);
}

void ChapterSelectionScene::AboutToActivate()
{
    ResourceProxy::Instance()->Load(ResourceProxy::LOAD_MENUS);
    Scene::AboutToActivate();
}

void ChapterSelectionScene::Activate()
{
    Scene::Activate();
    m_view.Show(true);
    GameServices::Get().playMusic(zq::AudioId::Theme);
}

void ChapterSelectionScene::ActivationComplete()
{
    Scene::ActivationComplete();
    ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_GAME);
    ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_CHAPTER_COMPLETE);
}

void ChapterSelectionScene::InactivationComplete()
{
    Scene::InactivationComplete();
    m_view.Hide(false);
}

lang::String ChapterSelectionScene::GetName() const
{
    return "ChapterSelectionScene";
}

void ChapterSelectionScene::UpdateChapterPosition()
{
    m_view.UpdateChapterPosition();
}

void ChapterSelectionScene::SetReturningFromGame(bool returning)
{
    m_view.SetReturningFromGame(returning);
}

// Ignores its argument; the panel is turned by UpdateChapterPosition or the view's own
// ScrollToPage.
void ChapterSelectionScene::SetActivePage(int) {}

} // namespace UI
