#pragma once

#include "lang/String.h"
#include "ui/geometry/UIPoint.h"
#include "ui/scenes/EventReceiver.h"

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

class View;

// Where a scene is in its life.
enum SceneState : int
{
    SCENE_NOT_INITIALISED = -1,
    SCENE_INACTIVE = 0,
    // Shown and taking input.
    SCENE_ACTIVE = 1,
    SCENE_ACTIVATING = 2,
    SCENE_INACTIVATING = 3
};

// One screen: a root view over the whole context, a name, an id, a state and the hooks the scene
// manager calls as the screen comes and goes. A screen that animates its entrance or exit overrides
// Activate, Inactivate and Update and sets its state itself when the animation ends.
class Scene : public EventReceiver
{
public:
    Scene();
    // Deletes the root view.
    ~Scene() override;
    // The scene manager and the views know a scene by its address.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The base ignores touches and keys: its views take them.
    void TouchesStarted(const Event& event) override;
    void TouchesFinishedInside(const Event& event) override;
    void TouchesFinishedOutside(const Event& event) override;
    void TouchesMovedInside(const Event& event) override;
    void TouchesMovedOutside(const Event& event) override;
    void TouchesMovedEnter(const Event& event) override;
    void TouchesMovedExit(const Event& event) override;

    // Keeps both, makes the root view over the context and leaves the scene inactive.
    virtual void Init(gr::Context* context, zq::AudioSystem* audio);
    // Dismantles the tree and deletes the root view; the state stays.
    virtual void DeInit();
    virtual void SetPaused(bool paused);
    // Activating becomes active and inactivating inactive, at once; then the root view's update.
    virtual void Update(float dt);
    virtual void Draw(gr::Context* context);
    // Initialises the scene again when it was deinitialised.
    virtual void AboutToActivate();
    virtual void AboutToInactivate();
    virtual void Activate();
    virtual void Inactivate();
    virtual void ActivationComplete();
    virtual void InactivationComplete();
    virtual void UpdateLocale();
    // The fixed scene name the manager finds the scene by.
    virtual lang::String GetName() const = 0;
    virtual void TouchesCancel(const Event& event);

    int GetID() const { return m_id; }
    SceneState GetState() const { return m_state; }
    void SetState(SceneState state) { m_state = state; }
    bool IsInitialised() const { return m_initialised; }
    zq::AudioSystem* GetAudioSystem() const { return m_audio; }
    gr::Context* GetGraphicsContext() const { return m_context; }
    View* GetView() const { return m_rootView; }
    View* FindView(const lang::String& name) const;
    // Nothing happens when no view has the name.
    void ShowView(const lang::String& name, bool animated);
    void HideView(const lang::String& name, bool animated);
    // The view under the point while the scene is active, else null.
    View* HitTest(const UIPoint& point) const;

    // The next scene's id; ids start at 1000 and are never reused.
    static int _idCounter;

private:
    View* m_rootView;
    bool m_initialised;
    SceneState m_state;
    int m_id;
    gr::Context* m_context;
    zq::AudioSystem* m_audio;
};

} // namespace UI
