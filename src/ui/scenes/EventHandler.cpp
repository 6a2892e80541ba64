/*
 * Routes touches through two tables keyed by touch id: the owner, set when the touch starts and
 * kept until it ends, and the view now under the finger, which changes as it moves. A start fills
 * both; a move compares the hit view with them to choose between inside, enter, exit and outside;
 * a finish or cancel clears both. Views leave the tables in two other ways: PurgeTouches cancels
 * the touches below a view, and DropTouchesOf removes one view's pointers from every live handler
 * without a callback.
 */
#include "ui/scenes/EventHandler.h"

#include "lang/Debug.h"
#include "lang/HashtableIterator.h"
#include "ui/scenes/Event.h"
#include "ui/widgets/View.h"

namespace UI
{

namespace
{

// Every handler in the process, so that a view going away can be forgotten by all of them.
lang::Array<EventHandler*>& liveHandlers()
{
    // Built on first use, so the list exists before the first handler registers, whatever the
    // order of static construction.
    static lang::Array<EventHandler*> handlers;
    return handlers;
}

// What a purge tells a view: the touch id and nothing else.
Event cancelEvent(int touchId)
{
    Event event;
    event.touchId = touchId;
    return event;
}

} // namespace

EventHandler::EventHandler() : m_rootView(nullptr)
{
    liveHandlers().add(this);
}

EventHandler::~EventHandler()
{
    lang::Array<EventHandler*>& handlers = liveHandlers();
    const int index = handlers.indexOf(this);
    if (index >= 0)
    {
        handlers.remove(index);
    }
}

void EventHandler::SetRootView(View& root)
{
    m_rootView = &root;
}

// ---- Touches

bool EventHandler::TouchesStarted(const Event& event)
{
    if (!m_rootView)
    {
        return false;
    }
    View* const hit = View::HitTest(*m_rootView, event.position);
    hit->TouchesStarted(event);
    m_owners.put(event.touchId, hit);
    m_viewsUnderTouch.put(event.touchId, hit);
    return true;
}

bool EventHandler::TouchesMoved(const Event& event)
{
    if (!m_rootView)
    {
        return false;
    }
    View* const owner = m_owners.get(event.touchId);
    // While the finger is within its owner, the owner takes the move without a hit test, even if
    // another view would be hit there.
    if (owner && owner->IsPointInView(event.position))
    {
        owner->TouchesMovedInside(event);
        m_viewsUnderTouch.put(event.touchId, owner);
        return true;
    }
    View* const hit = View::HitTest(*m_rootView, event.position);
    View* const under = m_viewsUnderTouch.get(event.touchId);
    // A touch that began on A and is dragged onto B, outside A, gives A the exit, B the enter and
    // then A the outside. The next move over B finds B already under the finger, so B gets inside
    // and A gets outside again.
    if (hit == under)
    {
        hit->TouchesMovedInside(event);
    }
    else
    {
        // Null when this handler did not see the touch start; the first move then brings an enter
        // without an exit.
        if (under)
        {
            under->TouchesMovedExit(event);
        }
        lang::Debug::printf("Notifying touch enter %i\n", hit->GetID());
        hit->TouchesMovedEnter(event);
        m_viewsUnderTouch.put(event.touchId, hit);
    }
    if (owner && owner != hit)
    {
        owner->TouchesMovedOutside(event);
    }
    return true;
}

bool EventHandler::TouchesFinished(const Event& event)
{
    if (!m_rootView)
    {
        return false;
    }
    View* const owner = m_owners.get(event.touchId);
    if (owner && owner->IsPointInView(event.position))
    {
        owner->TouchesFinishedInside(event);
        Forget(event.touchId);
        return true;
    }
    View* const hit = View::HitTest(*m_rootView, event.position);
    // A release counts as inside for the view under the finger even if the touch began elsewhere.
    // Started on A and released over B, it gives B the inside first and then A the outside.
    hit->TouchesFinishedInside(event);
    if (owner && owner != hit)
    {
        owner->TouchesFinishedOutside(event);
    }
    // An ended touch is forgotten even when only its moves were seen, so no purge cancels it later.
    Forget(event.touchId);
    return true;
}

void EventHandler::TouchesCancel(const Event& event)
{
    // Both views are looked up before either is told. A touch still over its owner has that view
    // in both tables, so the view hears the cancel twice and has to bear that.
    View* const owner = m_owners.get(event.touchId);
    View* const under = m_viewsUnderTouch.get(event.touchId);
    if (owner)
    {
        owner->TouchesCancel(event);
    }
    if (under)
    {
        under->TouchesCancel(event);
    }
    Forget(event.touchId);
}

bool EventHandler::KeyPressed(const Event& event)
{
    return m_rootView && m_rootView->KeyDown(event);
}

void EventHandler::Forget(int touchId)
{
    m_owners.remove(touchId);
    m_viewsUnderTouch.remove(touchId);
}

// ---- Views going away

void EventHandler::CollectTouches(const lang::Hashtable<int, View*>& table, const View* view,
                                  lang::Array<int>& ids)
{
    // Callers reuse one array for several lookups, so old ids must go first. Copying the keys out
    // also lets callers remove entries or notify views without changing a table that is being
    // iterated.
    ids.clear();
    for (lang::HashtableIterator<int, View*> pair(table), end; pair != end; ++pair)
    {
        if (pair.value() == view)
        {
            ids.add(pair.key());
        }
    }
}

void EventHandler::PurgeTouches(const View& view)
{
    lang::Array<int> owned;
    lang::Array<int> under;
    // The walk only gathers ids and sends cancels; the entries stay in the tables until it is done
    // and are then removed together.
    PurgeBelow(view, owned, under);
    for (const int id : owned)
    {
        m_owners.remove(id);
    }
    for (const int id : under)
    {
        m_viewsUnderTouch.remove(id);
    }
}

void EventHandler::PurgeBelow(const View& view, lang::Array<int>& owned, lang::Array<int>& under)
{
    // A copy: cancelled views may change the tree.
    lang::Array<View*> subviews;
    for (View* const subview : view.GetSubviews())
    {
        subviews.add(subview);
    }
    lang::Array<int> ids;
    for (View* const subview : subviews)
    {
        // Deepest views come first, so a child hears its cancel before its parent does. Each level
        // has its own ids array, while owned and under are shared by the whole walk.
        PurgeBelow(*subview, owned, under);
        CollectTouches(m_owners, subview, ids);
        for (const int id : ids)
        {
            owned.add(id);
            subview->TouchesCancel(cancelEvent(id));
        }
        CollectTouches(m_viewsUnderTouch, subview, ids);
        for (const int id : ids)
        {
            under.add(id);
            subview->TouchesCancel(cancelEvent(id));
        }
    }
}

void EventHandler::DropTouchesOf(const View& view)
{
    lang::Array<int> ids;
    for (EventHandler* const handler : liveHandlers())
    {
        // Without a root view, starts, moves and finishes return false until SetRootView is called
        // again.
        if (handler->m_rootView == &view)
        {
            handler->m_rootView = nullptr;
        }
        // Only entries for this exact view go; its subviews need calls of their own.
        CollectTouches(handler->m_owners, &view, ids);
        for (const int id : ids)
        {
            handler->m_owners.remove(id);
        }
        CollectTouches(handler->m_viewsUnderTouch, &view, ids);
        for (const int id : ids)
        {
            handler->m_viewsUnderTouch.remove(id);
        }
    }
}

} // namespace UI
