#include "screens/SceneViewUtils.h"

#include "gr/EGL_State.h"
#include "play/GameScreenController.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Scene.h"
#include "ui/widgets/View.h"

#include <GLES/gl.h>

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

// ---- The views over a running level

void SceneViewUtils::DrawLevelFrame(GameScreenController* controller, float frameTime)
{
    if (controller != nullptr)
    {
        controller->doFrame(frameTime);
    }
    EGL_State::sm_current = EGL_State::sm_defaults;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SceneViewUtils::QueueLevelTouches(GameScreenController* controller, const Event& event,
                                       void (*queue)(const Event&, zq::Touches&))
{
    if (controller != nullptr)
    {
        queue(event, controller->getTouches());
    }
}

} // namespace UI
