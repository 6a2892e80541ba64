#pragma once

#include "lang/Array.h"
#include "lang/String.h"
#include "ui/scenes/AnimationParameters.h"

namespace Containers
{
class DataDictionary;
}

namespace UI
{
class ResourceProxy;
class View;
} // namespace UI

namespace gallery
{

// What a tap on a widget, or a completed press of a button, does, as its "OnTap" or "OnPress" says:
// "push S", "pop", "root S", "show V" or "hide V".
struct TapAction
{
    enum Verb
    {
        NONE,
        PUSH,
        POP,
        ROOT,
        SHOW,
        HIDE
    };

    Verb verb = NONE;
    // The scene or view named.
    lang::String target;

    // False for any other text.
    static bool Parse(const lang::String& text, TapAction& action);
};

// The gallery's layout settings, checked whole before anything is built: "Scenes" holds one dictionary
// per scene, the root first; a scene's entries are its widgets in file order, named by their keys, each
// with its "Class", that class's settings keys, and the gallery's "Subviews" (a sliding button's are its
// menu buttons, a scroll view's its content), "Visible", "OnTap", "OnPress" (for the buttons) and
// "Animate". A scene's "Load" entry is no widget: it names the resources the gallery loads at start.
class GalleryLayout
{
public:
    // A scene's entry of what the resource proxy loads at start, beside its widgets.
    static constexpr const char* LoadKey = "Load";

    // "XML/{name}.xml" of the common assets; null, with the reason, when it cannot be read or is no
    // gallery layout.
    static GalleryLayout* Load(const lang::String& name, lang::String& error);
    // Takes the dictionary; null, with the reason naming source and the entry, when it is no gallery
    // layout.
    static GalleryLayout* Read(Containers::DataDictionary* layout, const lang::String& source,
                               lang::String& error);
    ~GalleryLayout();
    GalleryLayout(const GalleryLayout&) = delete;
    GalleryLayout& operator=(const GalleryLayout&) = delete;

    // In file order, the root first.
    const lang::Array<lang::String>& GetSceneNames() const { return m_sceneNames; }
    // Widgets and the scene's "Load" entry.
    const Containers::DataDictionary& GetWidgets(int scene) const;
    // Every scene's "Load": sheets, composite sets and fonts from "Common/" when its "Common" is true
    // (the asset profile's folder otherwise), settings ("Fonts" from the profile's folder, the rest from
    // "Common/") and, when any scene asks, the localised texts. The registry's and the texts' errors pass.
    void LoadResources(UI::ResourceProxy& proxy) const;

    // An "Animate" dictionary's animation of the view: what it leaves out, the view keeps.
    static UI::AnimationParameters Animation(const Containers::DataDictionary& animate, const UI::View& view);

private:
    explicit GalleryLayout(Containers::DataDictionary* layout);

    Containers::DataDictionary* m_layout;
    lang::Array<lang::String> m_sceneNames;
};

} // namespace gallery
