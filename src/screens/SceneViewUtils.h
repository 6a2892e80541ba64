#pragma once

namespace gr
{
class Context;
}
namespace zq
{
struct AudioSystem;
}

namespace UI
{

class Scene;
class View;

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
};

} // namespace UI
