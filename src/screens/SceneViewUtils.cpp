#include "screens/SceneViewUtils.h"

#include "ui/Scene.h"
#include "ui/View.h"

namespace UI
{

void SceneViewUtils::Init(Scene& scene, View& view, gr::Context* context, zq::AudioSystem* audio)
{
    if (scene.IsInitialised())
    {
        return;
    }
    scene.Scene::Init(context, audio);
    view.Init(scene.GetView()->GetFrame());
    view.SetVisible(true);
    scene.GetView()->AddSubview(view);
}

} // namespace UI
