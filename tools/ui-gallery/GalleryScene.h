#pragma once

#include "GalleryLayout.h"
#include "lang/Array.h"
#include "lang/String.h"
#include "ui/dialogs/InfoDialogDelegate.h"
#include "ui/dialogs/MessageDialogDelegate.h"
#include "ui/scenes/Scene.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ScrollViewDelegate.h"

namespace Containers
{
class DataDictionary;
}

namespace UI
{
class PageControl;
}

namespace gallery
{

struct GalleryClass;
class GalleryObserver;

// A scene built from the widgets of a gallery layout: each time it is initialised it makes its widgets,
// configures them from their settings, lays the tree out, and starts their animations whenever it comes
// in. A tap on a widget is reported and does what the widget's "OnTap" says. The scene is every
// widget's delegate: it reports what they tell it, a completed press does what "OnPress" says, an
// answered dialog is hidden, and a page control follows the pages of the scroll view it names.
class GalleryScene : public UI::Scene,
                     public UI::ButtonDelegate,
                     public UI::ScrollViewDelegate,
                     public UI::MessageDialogDelegate,
                     public UI::InfoDialogDelegate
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
    // A text field of this scene shows a newly typed text.
    void TextTyped(const UI::View& field, const lang::String& text);

    void ButtonPressed(int viewId) override;
    void ButtonAboutToBePressed(int viewId) override;
    void ScrollViewFinishedDecelerating(int viewId) override;
    void MessageConfirmed(int dialogViewId) override;
    void MessageCanceled(int dialogViewId) override;

private:
    struct Widget
    {
        UI::View* view;
        const Containers::DataDictionary* settings;
        TapAction tap;
        TapAction press;
        // Of a scroll view: the page it last came to rest on, and the page control that follows it.
        int page;
        UI::PageControl* pageControl;
    };

    // The widget of the view id, or null.
    Widget* Find(int viewId);
    void Perform(const TapAction& action);
    // Links each page control to the scroll view it follows.
    void LinkPageControls();
    // Reports the dialog's answer and hides it.
    void Answered(int dialogViewId, const char* event);

    // The scene's own level holds its "Load" entry too.
    // parentType is the class of parent, null for the scene's view.
    void Build(const Containers::DataDictionary& widgets, UI::View& parent, const GalleryClass* parentType,
               bool scene = false);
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
