#pragma once

class GameScreenController;

namespace gr
{
class Context;
}
namespace zq
{
struct AudioSystem;
struct TouchInput;
struct Touches;
} // namespace zq

namespace UI
{

class Scene;
class View;
struct Event;

// What the screens that hold one view by value share.
class SceneViewUtils
{
public:
    // Nothing while the scene is initialised; otherwise the scene's base initialisation, then the view
    // initialised over the whole root, visible, and added to it.
    static void Init(Scene& scene, View& view, gr::Context* context, zq::AudioSystem* audio);
    // Names a widget and configures it from the entry at the path of the settings file; without the
    // file or the entry the widget keeps what it has.
    static void InitPart(View& view, const char* name, const char* settings, const char* path);
    // A toggle button takes no size from its pictures: it gets its unchecked picture's (the entry's
    // "ImageStateNormalOn"), which the asset profile draws at the screen's scale. Without the entry, the
    // key or the picture the button keeps its size.
    static void SizeToggleToPicture(View& button, const char* settings, const char* path);

    // ---- The views over a running level
    // The level's frame, when there is a level, then GL as the widgets drawn over the world expect it:
    // the world was drawn behind the engine's state cache, so the cache goes back to its defaults and
    // both matrices to the identity.
    static void DrawLevelFrame(GameScreenController* controller, float frameTime);
    // What the level's frame kept to draw over the widgets drawn since (see
    // GameScreenController::setOverlaysDeferred), once the context has drawn what it batched of them,
    // then GL for the widgets again.
    static void DrawLevelOverlays(GameScreenController* controller, gr::Context& context);
    // A touch that no widget took, queued in the level's touch store by one of zq::TouchUtils' queue
    // steps; nothing without a level.
    static void QueueLevelTouches(GameScreenController* controller, const Event& event,
                                  void (*queue)(const zq::TouchInput&, zq::Touches&));
};

} // namespace UI
