#pragma once

#include "GalleryLayout.h"
#include "lang/Array.h"
#include "lang/String.h"
#include "ui/Scene.h"

namespace Containers
{
class DataDictionary;
}

namespace gallery
{

class GalleryObserver;

// A scene built from the widgets of a gallery layout: each time it is initialised it makes its widgets,
// configures them from their settings, lays the tree out, and starts their animations whenever it comes
// in. A tap on a widget is reported and does what the widget's "OnTap" says.
class GalleryScene : public UI::Scene
{
public:
    // The widgets' dictionary stays the layout's.
    GalleryScene(const lang::String& name, const Containers::DataDictionary& widgets,
                 GalleryObserver& observer);
    ~GalleryScene() override;

    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void DeInit() override;
    // Starts the widgets' animations.
    void Activate() override;
    // Stops them where they are.
    void Inactivate() override;
    lang::String GetName() const override;

    // A widget of this scene was tapped.
    void Tapped(const UI::View& widget);

private:
    struct Widget
    {
        UI::View* view;
        const Containers::DataDictionary* settings;
        TapAction tap;
    };

    // The scene's own level holds its "Load" entry too.
    void Build(const Containers::DataDictionary& widgets, UI::View& parent, bool scene = false);
    void DeleteWidgets();
    void CancelAnimations();

    lang::String m_name;
    const Containers::DataDictionary& m_widgetSettings;
    GalleryObserver& m_observer;
    // Made by this scene, in building order.
    lang::Array<Widget> m_widgets;
    lang::Array<int> m_animations;
};

} // namespace gallery
