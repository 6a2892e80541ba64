#include "LevelPlayView.h"

#include "play/GameScreenController.h"
#include "play/input/TouchUtils.h"

namespace levelplay
{

LevelPlayView::LevelPlayView(GameScreenController& controller) : m_controller(controller), m_frameTime(0.0f)
{
}

void LevelPlayView::TouchesStarted(const UI::Event& event)
{
    zq::TouchUtils::QueueTouchesBegan(event, m_controller.getTouches());
}

// A finger that leaves the view still moves the level's touch.
void LevelPlayView::TouchesMovedInside(const UI::Event& event)
{
    zq::TouchUtils::QueueTouchesMoved(event, m_controller.getTouches());
}

void LevelPlayView::TouchesMovedOutside(const UI::Event& event)
{
    zq::TouchUtils::QueueTouchesMoved(event, m_controller.getTouches());
}

void LevelPlayView::TouchesFinishedInside(const UI::Event& event)
{
    zq::TouchUtils::QueueTouchesEnded(event, m_controller.getTouches());
}

void LevelPlayView::TouchesFinishedOutside(const UI::Event& event)
{
    zq::TouchUtils::QueueTouchesEnded(event, m_controller.getTouches());
}

void LevelPlayView::TouchesCancel(const UI::Event& event)
{
    zq::TouchUtils::QueueTouchesCancel(event, m_controller.getTouches());
}

void LevelPlayView::Update(float dt)
{
    View::Update(dt);
    m_frameTime = dt;
}

void LevelPlayView::Draw(gr::Context*, UIRect)
{
    m_controller.doFrame(m_frameTime);
    m_frameTime = 0.0f;
}

} // namespace levelplay
