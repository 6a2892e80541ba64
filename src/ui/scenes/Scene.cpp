/*
 * Keeps one root view and a small state machine. Init makes the root view and sets the scene
 * inactive; Activate and Inactivate only mark a change, which the next Update completes. Updating,
 * drawing and locale changes pass to the root view and are skipped when there is none, as after
 * DeInit. The context and audio pointers outlast DeInit, which lets AboutToActivate rebuild the
 * scene.
 */
#include "ui/scenes/Scene.h"

#include "gr/Context.h"
#include "ui/widgets/View.h"

namespace UI
{

int Scene::_idCounter = 1000;

Scene::Scene()
    : m_rootView(nullptr), m_initialised(false), m_state(SCENE_NOT_INITIALISED), m_id(_idCounter++),
      m_context(nullptr), m_audio(nullptr)
{
}

Scene::~Scene()
{
    delete m_rootView;
}

void Scene::TouchesStarted(const Event&) {}
void Scene::TouchesFinishedInside(const Event&) {}
void Scene::TouchesFinishedOutside(const Event&) {}
void Scene::TouchesMovedInside(const Event&) {}
void Scene::TouchesMovedOutside(const Event&) {}
void Scene::TouchesMovedEnter(const Event&) {}
void Scene::TouchesMovedExit(const Event&) {}
void Scene::TouchesCancel(const Event&) {}

// ---- Life

void Scene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    m_context = context;
    m_audio = audio;
    m_state = SCENE_INACTIVE;
    // A repeated Init replaces the old root view; on the first call the pointer is null and the
    // delete does nothing.
    delete m_rootView;
    m_rootView = new View(this);
    const float width = context ? static_cast<float>(context->width()) : 0.0f;
    const float height = context ? static_cast<float>(context->height()) : 0.0f;
    m_rootView->Init(UIRect{0.0f, 0.0f, width, height});
    m_initialised = true;
}

void Scene::DeInit()
{
    if (m_rootView)
    {
        // The subviews go while m_rootView still points to a live view. The pointer is cleared
        // afterwards so that neither the destructor nor a later Init deletes the same view again.
        m_rootView->ClearSubviews();
        delete m_rootView;
        m_rootView = nullptr;
    }
    m_initialised = false;
}

void Scene::SetPaused(bool) {}

void Scene::Update(float dt)
{
    // Settled before the views update, so they already see the final state. After Activate the
    // state is 2, and the next Update makes it 1, from when HitTest can find views.
    if (m_state == SCENE_ACTIVATING)
    {
        m_state = SCENE_ACTIVE;
    }
    else if (m_state == SCENE_INACTIVATING)
    {
        m_state = SCENE_INACTIVE;
    }
    if (m_rootView)
    {
        m_rootView->Update(dt);
    }
}

void Scene::Draw(gr::Context* context)
{
    if (m_rootView)
    {
        m_rootView->BaseDraw(context, m_rootView->GetFrame());
    }
}

void Scene::AboutToActivate()
{
    // Init also sets the state to inactive, so this has to run before Activate; run after it, a
    // rebuild would undo the activation.
    if (!m_initialised)
    {
        Init(m_context, m_audio);
    }
}

void Scene::AboutToInactivate() {}

void Scene::Activate()
{
    m_state = SCENE_ACTIVATING;
}

void Scene::Inactivate()
{
    m_state = SCENE_INACTIVATING;
}

void Scene::ActivationComplete() {}
void Scene::InactivationComplete() {}

void Scene::UpdateLocale()
{
    if (m_rootView)
    {
        m_rootView->UpdateLocale();
    }
}

// ---- Views

View* Scene::FindView(const lang::String& name) const
{
    return FindViewByName(m_rootView, name);
}

void Scene::ShowView(const lang::String& name, bool animated)
{
    if (View* const view = FindView(name))
    {
        view->Show(animated);
    }
}

void Scene::HideView(const lang::String& name, bool animated)
{
    if (View* const view = FindView(name))
    {
        view->Hide(animated);
    }
}

View* Scene::HitTest(const UIPoint& point) const
{
    return m_rootView && m_state == SCENE_ACTIVE ? View::HitTest(*m_rootView, point) : nullptr;
}

} // namespace UI
