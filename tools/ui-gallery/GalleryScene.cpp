#include "GalleryScene.h"

#include "Containers/DataDictionary.h"
#include "GalleryClass.h"
#include "GalleryObserver.h"
#include "ui/Animator.h"
#include "ui/SceneManager.h"
#include "ui/View.h"

namespace gallery
{

GalleryScene::GalleryScene(const lang::String& name, const Containers::DataDictionary& widgets,
                           GalleryObserver& observer)
    : m_name(name), m_widgetSettings(widgets), m_observer(observer)
{
}

GalleryScene::~GalleryScene()
{
    DeleteWidgets();
}

void GalleryScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    if (IsInitialised())
    {
        return;
    }
    Scene::Init(context, audio);
    Build(m_widgetSettings, *GetView(), true);
    GetView()->UpdateViewAnchors(true, true);
}

void GalleryScene::DeInit()
{
    Scene::DeInit();
    DeleteWidgets();
}

void GalleryScene::Build(const Containers::DataDictionary& widgets, UI::View& parent, bool scene)
{
    for (const lang::String& name : widgets.GetKeys())
    {
        if (scene && name == GalleryLayout::LoadKey)
        {
            continue;
        }
        Containers::DataDictionary* const settings = widgets.GetValueDictionary(name);
        UI::View* const view = GalleryClass::Find(settings->GetValueString("Class"))->create(*this);
        Widget widget{view, settings, {}};
        if (settings->ContainsKey("OnTap"))
        {
            TapAction::Parse(settings->GetValueString("OnTap"), widget.tap);
        }
        m_widgets.add(widget);
        view->SetViewName(name);
        view->Init(settings);
        if (settings->ContainsKey("Visible"))
        {
            view->SetVisible(settings->GetValueBool("Visible"));
        }
        parent.AddSubview(*view);
        if (settings->ContainsKey("Subviews"))
        {
            Build(*settings->GetValueDictionary("Subviews"), *view);
        }
    }
}

void GalleryScene::DeleteWidgets()
{
    // Each takes its animations and touches with it.
    for (int i = m_widgets.size() - 1; i >= 0; --i)
    {
        delete m_widgets[i].view;
    }
    m_widgets.clear();
    m_animations.clear();
}

// ---- Coming and going

void GalleryScene::Activate()
{
    Scene::Activate();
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

// ---- Taps

void GalleryScene::Tapped(const UI::View& view)
{
    for (const Widget& widget : m_widgets)
    {
        if (widget.view != &view)
        {
            continue;
        }
        m_observer.Tapped(view.GetViewName());
        UI::SceneManager* const scenes = UI::SceneManager::Instance();
        switch (widget.tap.verb)
        {
        case TapAction::PUSH:
            scenes->PushScene(widget.tap.target);
            break;
        case TapAction::POP:
            scenes->PopScene();
            break;
        case TapAction::ROOT:
            scenes->SetRootScene(widget.tap.target);
            break;
        case TapAction::SHOW:
            ShowView(widget.tap.target, false);
            break;
        case TapAction::HIDE:
            HideView(widget.tap.target, false);
            break;
        case TapAction::NONE:
            break;
        }
        return;
    }
}

} // namespace gallery
