#pragma once

#include "lang/Array.h"
#include "lang/String.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/EventHandler.h"

namespace gr
{
class Context;
}

namespace UI
{

class Scene;

// The process-wide registry of the scenes, known by name, and the stack of those shown, the root first.
// Stack requests only name the incoming and outgoing scenes; the frames' updates then run the transition.
// It draws the top scene (or both scenes of a transition), hands touches and keys to the top scene's
// views, and lets the back key pop the stack. It owns every registered scene.
class SceneManager
{
public:
    // Created on first use; lives until deleted.
    static SceneManager* Instance();
    // Whether Instance has created one; asking does not create it.
    static bool HasInstance() { return _instance != nullptr; }

    // Deletes every registered scene, the last registered first, and leaves no instance behind.
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Init(gr::Context* context);
    // Takes ownership unless the scene is registered already.
    void RegisterScene(Scene& scene);
    // Gives the scene back to the caller; it stays on the stack if it is there.
    bool UnregisterScene(const lang::String& name);
    Scene* GetScene(const lang::String& name) const;
    Scene* GetActiveScene() const;
    // Each of the stack requests is false when the name is not registered or not on the stack.
    bool PushScene(const lang::String& name);
    bool PopScene();
    // Only when the scene is on top.
    bool PopScene(const Scene* scene);
    bool PopScenesUntil(const lang::String& name);
    void PopToRoot();
    bool SetRootScene(const lang::String& name);
    // Into the stack at 0 <= index <= its size, without transition or lifecycle call.
    bool InsertScene(int index, const lang::String& name);
    // From between the root and the top, without transition; needs three scenes at least.
    bool RemoveScene(const lang::String& name);
    // The animator, then one transition step, then the scenes.
    void Update(float dt);
    void Draw();
    void Pause(bool paused);
    void UpdateLocale();

    // While disabled, new touches and keys are not delivered.
    void SetUserInteractionEnabled(bool enabled);
    bool IsUserInteractionEnabled() const;
    void SetSimultaneousTransition(bool simultaneous);
    bool IsSimultaneousTransition() const;

    // ---- Input of the application, for the scene on top
    void TouchesStarted(const Event& event);
    void TouchesMoved(const Event& event);
    void TouchesFinished(const Event& event);
    void TouchesCancel(const Event& event);
    // True when the key was used; the back and escape keys always are.
    bool KeyPressed(const Event& event);

    // The stack, the root first.
    const lang::Array<Scene*>& GetSceneStack() const { return m_stack; }

private:
    SceneManager();

    bool TransitionPending() const;
    // After a request: a scene named both incoming and outgoing does what its place on the stack says.
    void Settle();
    void SimultaneousStep(float dt);
    void SequentialStep(float dt);
    // The outgoing scene has gone: its views' touches are cancelled.
    void RetireOutgoing();
    void BringIn(Scene& scene);
    int StackIndexOf(const lang::String& name) const;
    // Drops the scenes above the position.
    void CutStackAbove(int index);

    static SceneManager* _instance;
    gr::Context* m_context;
    bool m_simultaneous;
    EventHandler m_eventHandler;
    lang::Array<Scene*> m_stack;
    lang::Array<Scene*> m_scenes;
    Scene* m_incoming;
    Scene* m_outgoing;
    // True draws the incoming scene first, below the outgoing one.
    bool m_popOrder;
    bool m_userInteractionEnabled;
    // The last touch kept from the views; its moves are ignored and its end forgets it.
    Event m_swallowedTouch;
    float m_lastFrameTime;
};

} // namespace UI
