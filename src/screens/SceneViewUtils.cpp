#include "screens/SceneViewUtils.h"

#include "ui/ResourceProxy.h"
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

void SceneViewUtils::InitPart(View& view, const char* name, const char* settings, const char* path)
{
    view.SetViewName(name);
    if (Containers::DataDictionary* const entry = ResourceProxy::Instance()->GetSettings(settings, path))
    {
        view.Init(entry);
    }
}

} // namespace UI
