#pragma once

#include "lang/Array.h"
#include "lang/Hashtable.h"

namespace UI
{

struct Event;
class View;

// Routes the touches and keys of one view tree: it finds the view under each finger, remembers per touch
// id the view the touch started on (its owner) and the view it is over now, and turns down, move, up and
// cancel into the views' touch notifications. Positions are tested as they come, in the root view's
// coordinates. The scene manager keeps one for the scene on top; a scroll view keeps its own.
class EventHandler
{
public:
    EventHandler();
    ~EventHandler();
    // Every handler is listed by its address, so that a view going away reaches them all.
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    void SetRootView(View& root);
    View* GetRootView() const { return m_rootView; }

    // Each is true when a view received the touch, which is so whenever there is a root view.
    bool TouchesStarted(const Event& event);
    bool TouchesMoved(const Event& event);
    bool TouchesFinished(const Event& event);
    void TouchesCancel(const Event& event);
    // The root view's answer.
    bool KeyPressed(const Event& event);
    // Cancels the touches that views below view (not view itself) still own or are under, once per
    // table entry, and forgets them.
    void PurgeTouches(const View& view);

    // Every handler forgets a view that is going away, without telling it.
    static void DropTouchesOf(const View& view);

private:
    // Fills ids with the touches whose entry in table is view.
    static void CollectTouches(const lang::Hashtable<int, View*>& table, const View* view,
                               lang::Array<int>& ids);
    void Forget(int touchId);
    // Cancels the entries of the subtree below view and remembers their ids.
    void PurgeBelow(const View& view, lang::Array<int>& owned, lang::Array<int>& under);

    View* m_rootView;
    lang::Hashtable<int, View*> m_owners;
    lang::Hashtable<int, View*> m_viewsUnderTouch;
};

} // namespace UI
