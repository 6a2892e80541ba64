/*
 * Puts the splash view into its scene and shows it on every activation.
 */
#include "screens/menus/SplashScene.h"

#include "screens/SceneViewUtils.h"

namespace UI
{

void SplashScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    SceneViewUtils::Init(*this, m_view, context, audio);
}

void SplashScene::Activate()
{
    Scene::Activate();
    m_view.Show(true);
}

} // namespace UI
