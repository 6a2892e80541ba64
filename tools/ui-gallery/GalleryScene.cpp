/*
 * Turns a dictionary of widget settings into a live view tree and routes what happens on it to the
 * observer and the scene manager. Init builds depth first, so m_widgets holds parents before their
 * children, and LinkPageControls then runs over the finished list. Callbacks arrive with a view or
 * its id, and Find maps the id back to the record holding the parsed actions and page state. Those
 * records point into the layout's settings, which must outlive the scene.
 */
#include "GalleryScene.h"

#include "Containers/DataDictionary.h"
#include "GalleryClass.h"
#include "GalleryObserver.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/PageControl.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/View.h"

namespace gallery
{

GalleryScene::GalleryScene(const lang::String& name, const Containers::DataDictionary& widgets,
                           GalleryObserver& observer)
    : m_name(name), m_widgetSettings(widgets), m_observer(observer)
{
}

GalleryScene::~GalleryScene()
{
    // Covers a scene destroyed without DeInit; after DeInit the list is empty and this does
    // nothing.
    DeleteWidgets();
}

void GalleryScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    // A repeated Init must not build again, or every widget would be in the tree and in m_widgets
    // twice.
    if (IsInitialised())
    {
        return;
    }
    Scene::Init(context, audio);
    // Scene::Init has to come first, as the widgets hang under GetView(). Anchors are updated once
    // the whole tree stands, and page counts are read only after that.
    Build(m_widgetSettings, *GetView(), nullptr, true);
    GetView()->UpdateViewAnchors(true, true);
    LinkPageControls();
}

void GalleryScene::DeInit()
{
    Scene::DeInit();
    DeleteWidgets();
}

void GalleryScene::Build(const Containers::DataDictionary& widgets, UI::View& parent,
                         const GalleryClass* parentType, bool scene)
{
    for (const lang::String& name : widgets.GetKeys())
    {
        // Skipped on the scene's own level only: the recursive call leaves scene false, so a
        // nested widget may bear this name.
        if (scene && name == GalleryLayout::LoadKey)
        {
            continue;
        }
        Containers::DataDictionary* const settings = widgets.GetValueDictionary(name);
        const GalleryClass* const type = GalleryClass::Find(settings->GetValueString("Class"));
        UI::View* const view = type->create(*this, *settings);
        Widget widget{view, settings, {}, {}, 0, nullptr};
        if (settings->ContainsKey("OnTap"))
        {
            TapAction::Parse(settings->GetValueString("OnTap"), widget.tap);
        }
        if (settings->ContainsKey("OnPress"))
        {
            TapAction::Parse(settings->GetValueString("OnPress"), widget.press);
        }
        // Recorded before the recursion below, which puts a parent ahead of its subviews.
        m_widgets.add(widget);
        view->SetViewName(name);
        view->Init(settings);
        // Without this key the view stays as its Init left it.
        if (settings->ContainsKey("Visible"))
        {
            // Dialogs show and hide in their own way.
            if (settings->GetValueBool("Visible"))
            {
                view->Show(false);
            }
            else
            {
                view->Hide(false);
            }
        }
        // A class with an adopt function takes its children in its own way; the scene's view has
        // no class, so top-level widgets become plain subviews.
        if (parentType && parentType->adopt)
        {
            parentType->adopt(parent, *view);
        }
        else
        {
            parent.AddSubview(*view);
        }
        if (settings->ContainsKey("Subviews"))
        {
            Build(*settings->GetValueDictionary("Subviews"), *view, type);
        }
    }
}

// A separate pass after building, because a page control may come before the scroll view it names.
// "Follows" belongs on page controls only, as the cast to PageControl is unchecked.
void GalleryScene::LinkPageControls()
{
    for (const Widget& follower : m_widgets)
    {
        if (!follower.settings->ContainsKey("Follows"))
        {
            continue;
        }
        const lang::String followed = follower.settings->GetValueString("Follows");
        for (Widget& widget : m_widgets)
        {
            auto* const scroll = dynamic_cast<UI::ScrollView*>(widget.view);
            if (scroll && widget.view->GetViewName() == followed)
            {
                auto* const pages = static_cast<UI::PageControl*>(follower.view);
                widget.pageControl = pages;
                // The starting page is remembered so that coming to rest on it again is not
                // reported as a turn.
                widget.page = scroll->GetActivePage();
                pages->SetPageCount(scroll->GetNumberOfPages());
                pages->SetActivePage(widget.page);
            }
        }
    }
}

void GalleryScene::DeleteWidgets()
{
    // Each takes its animations and touches with it.
    for (int i = m_widgets.size() - 1; i >= 0; --i)
    {
        // Backwards through building order, children go before their parents: a panel built at 0
        // with a button at 1 loses the button first.
        delete m_widgets[i].view;
    }
    m_widgets.clear();
    m_animations.clear();
}

// ---- Coming and going

void GalleryScene::Activate()
{
    Scene::Activate();
    // Activating twice in a row restarts the animations instead of running a second set beside the
    // first.
    CancelAnimations();
    UI::Animator* const animator = UI::Animator::Instance();
    for (const Widget& widget : m_widgets)
    {
        if (widget.settings->ContainsKey("Animate"))
        {
            const UI::AnimationParameters parameters =
                GalleryLayout::Animation(*widget.settings->GetValueDictionary("Animate"), *widget.view);
            m_animations.add(animator->Animate(widget.view, parameters, nullptr));
        }
    }
}

void GalleryScene::Inactivate()
{
    CancelAnimations();
    Scene::Inactivate();
}

void GalleryScene::CancelAnimations()
{
    UI::Animator* const animator = UI::Animator::Instance();
    for (const int id : m_animations)
    {
        animator->CancelAnimation(id);
    }
    m_animations.clear();
}

lang::String GalleryScene::GetName() const
{
    return m_name;
}

// ---- Taps and what the widgets tell their delegate

GalleryScene::Widget* GalleryScene::Find(int viewId)
{
    // The result points into m_widgets, so it must not be kept across a build or DeleteWidgets.
    for (Widget& widget : m_widgets)
    {
        if (widget.view->GetID() == viewId)
        {
            return &widget;
        }
    }
    return nullptr;
}

void GalleryScene::Tapped(const UI::View& view)
{
    if (const Widget* const widget = Find(view.GetID()))
    {
        // Reported before the action runs, so the observer hears of the tap ahead of any stack
        // change it causes.
        m_observer.Tapped(view.GetViewName());
        Perform(widget->tap);
    }
}

// Scene verbs go to the scene manager, while SHOW and HIDE act on a view of this scene by name.
void GalleryScene::Perform(const TapAction& action)
{
    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    switch (action.verb)
    {
    case TapAction::PUSH:
        scenes->PushScene(action.target);
        break;
    case TapAction::POP:
        scenes->PopScene();
        break;
    case TapAction::ROOT:
        scenes->SetRootScene(action.target);
        break;
    case TapAction::SHOW:
        ShowView(action.target, false);
        break;
    case TapAction::HIDE:
        HideView(action.target, false);
        break;
    case TapAction::NONE:
        break;
    }
}

void GalleryScene::TextTyped(const UI::View& field, const lang::String& text)
{
    m_observer.TextTyped(field.GetViewName(), text);
}

void GalleryScene::ButtonPressed(int viewId)
{
    if (const Widget* const widget = Find(viewId))
    {
        m_observer.Reported("pressed", widget->view->GetViewName());
        Perform(widget->press);
    }
}

void GalleryScene::ButtonAboutToBePressed(int viewId)
{
    if (const Widget* const widget = Find(viewId))
    {
        m_observer.Reported("aboutToPress", widget->view->GetViewName());
    }
}

void GalleryScene::ScrollViewFinishedDecelerating(int viewId)
{
    Widget* const widget = Find(viewId);
    if (!widget)
    {
        return;
    }
    const int page = static_cast<UI::ScrollView*>(widget->view)->GetActivePage();
    // With page 0 remembered, resting on 1 moves the page control and reports 1; a drag that falls
    // back to 1 then does nothing.
    if (page == widget->page)
    {
        return;
    }
    widget->page = page;
    if (widget->pageControl)
    {
        widget->pageControl->SetActivePage(page);
    }
    m_observer.PageTurned(widget->view->GetViewName(), page);
}

void GalleryScene::MessageConfirmed(int dialogViewId)
{
    Answered(dialogViewId, "confirmed");
}

void GalleryScene::MessageCanceled(int dialogViewId)
{
    Answered(dialogViewId, "canceled");
}

// Shared by both answers, which differ only in the event name. An id that is not among this
// scene's widgets is ignored.
void GalleryScene::Answered(int dialogViewId, const char* event)
{
    if (Widget* const widget = Find(dialogViewId))
    {
        m_observer.Reported(event, widget->view->GetViewName());
        widget->view->Hide(false);
    }
}

} // namespace gallery
