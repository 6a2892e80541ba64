/*
 * Feeds touches to the level's controller and runs its frames. The touch handlers pass their event
 * to one queueing helper with the function for its phase, moves and ends alike inside and outside
 * the view. Update only stores the time step; the Draw that follows spends it on the controller's
 * frame.
 */
#include "LevelPlayView.h"

#include "play/GameScreenController.h"
#include "play/input/TouchUtils.h"
#include "screens/SceneViewUtils.h"

namespace levelplay
{

LevelPlayView::LevelPlayView(GameScreenController& controller) : m_controller(controller), m_frameTime(0.0f)
{
}

void LevelPlayView::TouchesStarted(const UI::Event& event)
{
    UI::SceneViewUtils::QueueLevelTouches(&m_controller, event, zq::TouchUtils::QueueTouchesBegan);
}

// A finger that leaves the view still moves the level's touch.
void LevelPlayView::TouchesMovedInside(const UI::Event& event)
{
    UI::SceneViewUtils::QueueLevelTouches(&m_controller, event, zq::TouchUtils::QueueTouchesMoved);
}

void LevelPlayView::TouchesMovedOutside(const UI::Event& event)
{
    UI::SceneViewUtils::QueueLevelTouches(&m_controller, event, zq::TouchUtils::QueueTouchesMoved);
}

void LevelPlayView::TouchesFinishedInside(const UI::Event& event)
{
    UI::SceneViewUtils::QueueLevelTouches(&m_controller, event, zq::TouchUtils::QueueTouchesEnded);
}

void LevelPlayView::TouchesFinishedOutside(const UI::Event& event)
{
    UI::SceneViewUtils::QueueLevelTouches(&m_controller, event, zq::TouchUtils::QueueTouchesEnded);
}

void LevelPlayView::TouchesCancel(const UI::Event& event)
{
    UI::SceneViewUtils::QueueLevelTouches(&m_controller, event, zq::TouchUtils::QueueTouchesCancel);
}

void LevelPlayView::Update(float dt)
{
    View::Update(dt);
    // Two updates before one drawing keep only the later time.
    m_frameTime = dt;
}

void LevelPlayView::Draw(gr::Context*, UIRect)
{
    m_controller.doFrame(m_frameTime);
    // The time is spent once: another drawing without an update between runs a frame of zero
    // length.
    m_frameTime = 0.0f;
}

} // namespace levelplay
