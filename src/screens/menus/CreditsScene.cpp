/*
 * Hands its view to the common scene set-up and shows it again whenever the scene is activated.
 */
#include "screens/menus/CreditsScene.h"

#include "screens/SceneViewUtils.h"
namespace UI
{

void CreditsScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    SceneViewUtils::Init(*this, m_view, context, audio);
}

void CreditsScene::Activate()
{
    Scene::Activate();
    m_view.Show(true);
}

lang::String CreditsScene::GetName() const
{
    return "CreditsScene";
}

} // namespace UI
