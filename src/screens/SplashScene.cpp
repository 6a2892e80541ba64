/*
 * Adds one view over the whole root unless the scene is already initialised, and shows it on each
 * activation.
 */
#include "screens/SplashScene.h"

namespace UI
{

void SplashScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    if (IsInitialised())
    {
        return;
    }
    Scene::Init(context, audio);
    m_view.Init(GetView()->GetFrame());
    m_view.SetVisible(true);
    GetView()->AddSubview(m_view);
}

void SplashScene::Activate()
{
    Scene::Activate();
    m_view.Show(true);
}

} // namespace UI
