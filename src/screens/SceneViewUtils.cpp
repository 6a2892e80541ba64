/*
 * Attaches views to scenes, configures widgets from settings entries, and lets widgets be drawn
 * over a running level. A level's picture comes in two halves: DrawLevelFrame before the widgets
 * and DrawLevelOverlays after them, and both reset GL state so that widgets can be drawn next.
 * Touches go the other way, from scene events into the level's own store.
 */
#include "screens/SceneViewUtils.h"

#include "Containers/DataDictionary.h"
#include "game/Sprite.h"
#include "gr/Context.h"
#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/GameScreenController.h"
#include "play/input/Touches.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/Scene.h"
#include "ui/widgets/View.h"

namespace UI
{

namespace
{

// The level was drawn behind the engine's state cache: the cache goes back to its defaults and both
// matrices to the identity.
void HandBackToWidgets()
{
    EGL_State::sm_current = EGL_State::sm_defaults;
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // Selected last, so modelview stays the current matrix mode for the drawing that follows.
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
}

} // namespace

void SceneViewUtils::Init(Scene& scene, View& view, gr::Context* context, zq::AudioSystem* audio)
{
    if (scene.IsInitialised())
    {
        return;
    }
    // The qualified call bypasses virtual dispatch: an override that calls this helper would
    // otherwise be entered again without end, as the scene is not initialised yet.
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

void SceneViewUtils::SizeToggleToPicture(View& button, const char* settings, const char* path)
{
    const char* const key = "ImageStateNormalOn";
    const Containers::DataDictionary* const entry = ResourceProxy::Instance()->GetSettings(settings, path);
    if (!entry || !entry->ContainsKey(key))
    {
        return;
    }
    if (const game::Sprite* const sprite = ResourceProxy::Instance()->GetSprite(entry->GetValueString(key)))
    {
        button.SetSize({static_cast<float>(sprite->getWidth()), static_cast<float>(sprite->getHeight())});
    }
}

// ---- The views over a running level

void SceneViewUtils::DrawLevelFrame(GameScreenController* controller, float frameTime)
{
    if (controller != nullptr)
    {
        controller->doFrame(frameTime);
    }
    // Done without a level too, so the widgets start from the same state either way.
    HandBackToWidgets();
}

void SceneViewUtils::DrawLevelOverlays(GameScreenController* controller, gr::Context& context)
{
    // Without a level this neither flushes the context's batch nor resets any state.
    if (controller == nullptr)
    {
        return;
    }
    // Setting the viewport again draws the context's batch.
    context.setViewport(context.viewport());
    controller->renderOverlays();
    HandBackToWidgets();
}

void SceneViewUtils::QueueLevelTouches(GameScreenController* controller, const Event& event,
                                       void (*queue)(const zq::TouchInput&, zq::Touches&))
{
    if (controller != nullptr)
    {
        const zq::TouchInput input = {
            event.touchId, event.tapCount, event.timeStamp, {event.position.x, event.position.y}};
        queue(input, controller->getTouches());
    }
}

} // namespace UI
