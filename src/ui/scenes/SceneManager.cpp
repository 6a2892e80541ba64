/*
 * Keeps scenes in a registry and a stack, and carries the change from one scene to the next over
 * several frames. A stack request alters the stack at once but only records which scene leaves and
 * which arrives; Update then drives the two through their states, side by side or one after the
 * other, and Draw layers them by the kind of request. That incoming and outgoing pair is the state
 * shared by requests, steps, drawing and input. Init has to supply the context before a scene is
 * drawn, and a scene must be registered before a request can name it.
 */
#include "ui/scenes/SceneManager.h"

#include "gr/Context.h"
#include "pf/TextInput.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Scene.h"
#include "ui/widgets/View.h"

namespace UI
{

SceneManager* SceneManager::_instance = nullptr;

namespace
{

// Linear search in which the first match wins, so of two scenes with equal names only the earlier
// one can be found.
Scene* findByName(const lang::Array<Scene*>& scenes, const lang::String& name)
{
    for (Scene* const scene : scenes)
    {
        if (scene->GetName() == name)
        {
            return scene;
        }
    }
    return nullptr;
}

Scene* topOf(const lang::Array<Scene*>& stack)
{
    return stack.size() > 0 ? stack[stack.size() - 1] : nullptr;
}

} // namespace

SceneManager* SceneManager::Instance()
{
    if (_instance == nullptr)
    {
        _instance = new SceneManager();
    }
    return _instance;
}

SceneManager::SceneManager()
    : m_context(nullptr), m_simultaneous(true), m_incoming(nullptr), m_outgoing(nullptr), m_popOrder(false),
      m_userInteractionEnabled(true), m_lastFrameTime(0.0f)
{
}

SceneManager::~SceneManager()
{
    // The stack and the transition pair only borrow scenes, so they are emptied before the deletes
    // leave them dangling.
    m_stack.clear();
    m_incoming = nullptr;
    m_outgoing = nullptr;
    while (m_scenes.size() > 0)
    {
        Scene* const scene = m_scenes[m_scenes.size() - 1];
        // Taken off the list before the delete, so a lookup made while the scene is being
        // destroyed cannot return it.
        m_scenes.remove(m_scenes.size() - 1);
        delete scene;
    }
    // A later initialisation in the same process starts with a new manager.
    if (_instance == this)
    {
        _instance = nullptr;
    }
}

// ---- The registry

void SceneManager::Init(gr::Context* context)
{
    m_context = context;
}

void SceneManager::RegisterScene(Scene& scene)
{
    // Duplicates are judged by pointer, not by name. A scene listed twice would be deleted twice
    // by the destructor.
    if (m_scenes.indexOf(&scene) < 0)
    {
        m_scenes.add(&scene);
    }
}

bool SceneManager::UnregisterScene(const lang::String& name)
{
    Scene* const scene = findByName(m_scenes, name);
    if (!scene)
    {
        return false;
    }
    m_scenes.remove(m_scenes.indexOf(scene));
    // The transition lets go of the scene too, so the steps no longer drive it through its states.
    if (m_incoming == scene)
    {
        m_incoming = nullptr;
    }
    if (m_outgoing == scene)
    {
        m_outgoing = nullptr;
    }
    return true;
}

Scene* SceneManager::GetScene(const lang::String& name) const
{
    return findByName(m_scenes, name);
}

Scene* SceneManager::GetActiveScene() const
{
    return topOf(m_stack);
}

// ---- Stack requests

bool SceneManager::TransitionPending() const
{
    return m_incoming || m_outgoing;
}

// Both fields can name one scene when the stack runs empty. With A as sole scene and still
// incoming, PopScene makes it outgoing as well; the top is now null, so the incoming role is
// dropped and A leaves. If A is pushed again while it is leaving, it is the top and the outgoing
// role is dropped instead.
void SceneManager::Settle()
{
    // A scene named both coming and going does the one its place on the stack says.
    if (m_incoming && m_incoming == m_outgoing)
    {
        if (topOf(m_stack) == m_incoming)
        {
            m_outgoing = nullptr;
        }
        else
        {
            m_incoming = nullptr;
        }
    }
}

bool SceneManager::PushScene(const lang::String& name)
{
    if (TransitionPending())
    {
        // A request during a transition first moves the running one on by a single sequential
        // step, whichever mode is set. No frame is under way here, so the last frame's time stands
        // in.
        SequentialStep(m_lastFrameTime);
    }
    Scene* const scene = findByName(m_scenes, name);
    if (!scene)
    {
        return false;
    }
    if (scene == topOf(m_stack))
    {
        // Already shown: pushing it again would stack it over itself.
        return true;
    }
    // With an empty stack nothing is covered, and an outgoing scene left from an earlier pop keeps
    // its role until Settle.
    if (m_stack.size() > 0)
    {
        m_outgoing = topOf(m_stack);
    }
    m_stack.add(scene);
    m_incoming = scene;
    m_popOrder = false;
    Settle();
    return true;
}

bool SceneManager::PopScene()
{
    if (TransitionPending())
    {
        SequentialStep(m_lastFrameTime);
    }
    if (m_stack.size() == 0)
    {
        return false;
    }
    m_outgoing = topOf(m_stack);
    m_stack.remove(m_stack.size() - 1);
    m_popOrder = true;
    // Popping the last scene leaves the stack empty and names no successor.
    if (m_stack.size() > 0)
    {
        m_incoming = topOf(m_stack);
    }
    Settle();
    return true;
}

bool SceneManager::PopScene(const Scene* scene)
{
    return scene && scene == topOf(m_stack) && PopScene();
}

bool SceneManager::PopScenesUntil(const lang::String& name)
{
    const int index = StackIndexOf(name);
    if (index < 0)
    {
        return false;
    }
    // If the named scene is already on top, nothing changes and the answer is still true. For B in
    // the stack A, B, C, D the index is 1: D leaves, B arrives and the stack is cut to A, B. C is
    // dropped without any lifecycle call from here.
    if (index < m_stack.size() - 1)
    {
        m_outgoing = topOf(m_stack);
        m_incoming = m_stack[index];
        CutStackAbove(index);
        m_popOrder = true;
        Settle();
    }
    return true;
}

void SceneManager::PopToRoot()
{
    if (m_stack.size() < 2)
    {
        return;
    }
    // The top has to be read before the cut takes it off the stack.
    m_outgoing = topOf(m_stack);
    CutStackAbove(0);
    m_incoming = m_stack[0];
    m_popOrder = true;
    Settle();
}

bool SceneManager::SetRootScene(const lang::String& name)
{
    Scene* const scene = findByName(m_scenes, name);
    if (!scene)
    {
        return false;
    }
    // Evaluated before the stack is cleared, since afterwards the old top can no longer be
    // compared.
    const bool shown = scene == topOf(m_stack);
    if (m_stack.size() > 0 && !shown)
    {
        m_outgoing = topOf(m_stack);
    }
    m_stack.clear();
    m_stack.add(scene);
    if (!shown)
    {
        // The scene on top stays where it is: it only loses the scenes below it.
        m_incoming = scene;
        m_popOrder = true;
    }
    Settle();
    return true;
}

bool SceneManager::InsertScene(int index, const lang::String& name)
{
    Scene* const scene = findByName(m_scenes, name);
    if (!scene || index < 0 || index > m_stack.size())
    {
        return false;
    }
    // Appending only makes room; the loop then shifts the tail up from its end so that nothing is
    // overwritten. Inserting X at 1 into A, B, C goes from A, B, C, X to A, B, B, C and ends as A,
    // X, B, C. An index equal to the size makes the scene the new top.
    m_stack.add(scene);
    for (int i = m_stack.size() - 1; i > index; --i)
    {
        m_stack[i] = m_stack[i - 1];
    }
    m_stack[index] = scene;
    return true;
}

bool SceneManager::RemoveScene(const lang::String& name)
{
    // The bounds leave out the root and the top, since removing the scene shown would need a
    // transition. In a stack of three only index 1 is looked at.
    for (int i = 1; i < m_stack.size() - 1; ++i)
    {
        if (m_stack[i]->GetName() == name)
        {
            m_stack.remove(i);
            return true;
        }
    }
    return false;
}

int SceneManager::StackIndexOf(const lang::String& name) const
{
    for (int i = 0; i < m_stack.size(); ++i)
    {
        if (m_stack[i]->GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

void SceneManager::CutStackAbove(int index)
{
    m_stack.resize(index + 1);
}

// ---- Transitions

void SceneManager::Update(float dt)
{
    // Kept for PushScene and PopScene, which may run an extra step between frames.
    m_lastFrameTime = dt;
    // Animations advance first, so the scenes update with this frame's values.
    Animator::Instance()->Update(dt);
    if (m_simultaneous)
    {
        SimultaneousStep(dt);
    }
    else
    {
        SequentialStep(dt);
    }
}

// Needs an outgoing scene; both callers check. The field is cleared before InactivationComplete,
// so an outgoing scene recorded by a request made inside that call is not wiped out.
void SceneManager::RetireOutgoing()
{
    Scene* const outgoing = m_outgoing;
    m_outgoing = nullptr;
    if (View* const root = outgoing->GetView())
    {
        m_eventHandler.PurgeTouches(*root);
    }
    outgoing->InactivationComplete();
}

void SceneManager::BringIn(Scene& scene)
{
    // Runs before the view is read, so a root view the scene creates in this call is the one that
    // gets the input.
    scene.AboutToActivate();
    if (View* const root = scene.GetView())
    {
        m_eventHandler.SetRootView(*root);
    }
    scene.Activate();
}

// Moves both scenes on in the same frame. The incoming one may become active first, but the
// transition ends only when the outgoing one is inactive as well.
void SceneManager::SimultaneousStep(float dt)
{
    if (Scene* const outgoing = m_outgoing)
    {
        // A scene told to leave while still arriving has its activation completed on the spot. The
        // next test then sees it active and starts its departure in the same frame.
        if (outgoing->GetState() == SCENE_ACTIVATING)
        {
            outgoing->SetState(SCENE_ACTIVE);
            outgoing->ActivationComplete();
        }
        if (outgoing->GetState() == SCENE_ACTIVE)
        {
            outgoing->AboutToInactivate();
            outgoing->Inactivate();
        }
    }
    if (Scene* const incoming = m_incoming)
    {
        switch (incoming->GetState())
        {
        case SCENE_ACTIVE:
            if (!m_outgoing || m_outgoing->GetState() == SCENE_INACTIVE)
            {
                if (m_outgoing)
                {
                    RetireOutgoing();
                }
                // Cleared before the callback, so that a scene pushed from inside
                // ActivationComplete is not lost.
                m_incoming = nullptr;
                incoming->ActivationComplete();
            }
            break;
        // The scene was on its way out when a request called it back. Its departure is completed
        // at once, so that it is brought in from the inactive state.
        case SCENE_INACTIVATING:
            incoming->SetState(SCENE_INACTIVE);
            incoming->InactivationComplete();
            BringIn(*incoming);
            break;
        case SCENE_INACTIVE:
            BringIn(*incoming);
            break;
        default:
            break;
        }
    }
    // Outside a transition only the top of the stack is updated; scenes further down stand still.
    if (!m_outgoing && !m_incoming)
    {
        if (Scene* const top = topOf(m_stack))
        {
            top->Update(dt);
        }
        return;
    }
    if (m_outgoing)
    {
        m_outgoing->Update(dt);
    }
    if (m_incoming)
    {
        m_incoming->Update(dt);
    }
}

// Takes one state per call, the outgoing scene first. For B pushed over A, A is told to leave,
// updated until it is inactive and retired, and only a later call brings B in.
void SceneManager::SequentialStep(float dt)
{
    if (Scene* const outgoing = m_outgoing)
    {
        switch (outgoing->GetState())
        {
        case SCENE_ACTIVE:
            outgoing->AboutToInactivate();
            outgoing->Inactivate();
            outgoing->Update(dt);
            break;
        case SCENE_INACTIVATING:
            outgoing->Update(dt);
            break;
        case SCENE_INACTIVE:
            RetireOutgoing();
            break;
        default:
            break;
        }
        // While there is an outgoing scene the incoming one is not touched, which is what keeps
        // the two phases apart.
        return;
    }
    if (Scene* const incoming = m_incoming)
    {
        switch (incoming->GetState())
        {
        case SCENE_INACTIVE:
            BringIn(*incoming);
            incoming->Update(dt);
            break;
        case SCENE_ACTIVATING:
            incoming->Update(dt);
            break;
        case SCENE_ACTIVE:
            m_incoming = nullptr;
            incoming->ActivationComplete();
            break;
        default:
            break;
        }
        return;
    }
    if (Scene* const top = topOf(m_stack))
    {
        top->Update(dt);
    }
}

void SceneManager::Draw()
{
    if (m_incoming && m_outgoing)
    {
        // After a pop the leaving scene lies on top and uncovers the one below; after a push the
        // arriving scene covers the old one.
        Scene* const below = m_popOrder ? m_incoming : m_outgoing;
        Scene* const above = m_popOrder ? m_outgoing : m_incoming;
        below->Draw(m_context);
        // Sends the scene below to the screen and clears nothing.
        m_context->clear(0, false, false, false);
        above->Draw(m_context);
    }
    else if (m_incoming)
    {
        m_incoming->Draw(m_context);
    }
    else if (Scene* const top = topOf(m_stack))
    {
        top->Draw(m_context);
    }
}

void SceneManager::Pause(bool paused)
{
    if (m_outgoing)
    {
        m_outgoing->SetPaused(paused);
    }
    if (m_incoming)
    {
        m_incoming->SetPaused(paused);
    }
    // The top is often the incoming scene as well and is then told twice, with the same value.
    if (Scene* const top = topOf(m_stack))
    {
        top->SetPaused(paused);
    }
}

void SceneManager::UpdateLocale()
{
    // Goes through the registry rather than the stack, so scenes not shown now are in the new
    // language when they appear.
    for (Scene* const scene : m_scenes)
    {
        scene->UpdateLocale();
    }
}

// ---- Switches

void SceneManager::SetUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
}

bool SceneManager::IsUserInteractionEnabled() const
{
    return m_userInteractionEnabled;
}

void SceneManager::SetSimultaneousTransition(bool simultaneous)
{
    m_simultaneous = simultaneous;
}

bool SceneManager::IsSimultaneousTransition() const
{
    return m_simultaneous;
}

// ---- Input

void SceneManager::TouchesStarted(const Event& event)
{
    if (pf::TextInput::isVirtualKeyboardVisible())
    {
        // The touch that closes the keyboard does nothing else. Its id is kept so that its moves
        // and its end are held back as well, and no view sees the rest of a touch it never saw
        // start.
        m_swallowedTouch = event;
        pf::TextInput::hideVirtualKeyboard();
        return;
    }
    if (!m_userInteractionEnabled)
    {
        m_swallowedTouch = event;
        return;
    }
    Scene* const top = topOf(m_stack);
    // Touches are dropped while a scene is arriving, although it already is the top of the stack.
    if (!top || m_incoming)
    {
        return;
    }
    // The views come first; the scene itself gets only touches that the event handler did not use.
    if (!m_eventHandler.TouchesStarted(event))
    {
        top->TouchesStarted(event);
    }
}

void SceneManager::TouchesMoved(const Event& event)
{
    Scene* const top = topOf(m_stack);
    if (event.touchId == m_swallowedTouch.touchId || !top || m_incoming)
    {
        return;
    }
    if (!m_eventHandler.TouchesMoved(event))
    {
        top->TouchesMovedInside(event);
    }
}

void SceneManager::TouchesFinished(const Event& event)
{
    if (event.touchId == m_swallowedTouch.touchId)
    {
        m_swallowedTouch.touchId = -1;
        return;
    }
    Scene* const top = topOf(m_stack);
    if (!top || m_incoming)
    {
        return;
    }
    if (!m_eventHandler.TouchesFinished(event))
    {
        top->TouchesFinishedInside(event);
    }
}

void SceneManager::TouchesCancel(const Event& event)
{
    Scene* const top = topOf(m_stack);
    if (!top || m_incoming)
    {
        return;
    }
    // Unlike the other touch calls, a cancel goes to both the views and the scene, whatever the
    // handler did with it.
    m_eventHandler.TouchesCancel(event);
    top->TouchesCancel(event);
}

bool SceneManager::KeyPressed(const Event& event)
{
    if (!m_userInteractionEnabled || m_stack.size() == 0 || m_incoming)
    {
        return false;
    }
    // A view may use the back key for itself, in which case the stack is not popped.
    if (m_eventHandler.KeyPressed(event))
    {
        return true;
    }
    if (event.IsBackKey())
    {
        // Consumed even with one scene, which stays.
        if (m_stack.size() > 1)
        {
            PopScene();
        }
        return true;
    }
    return false;
}

} // namespace UI
