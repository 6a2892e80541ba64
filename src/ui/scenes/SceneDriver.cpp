/*
 * Connects the application's frame and input hooks to the one scene manager. Frame adds each dt to
 * a clock, and that clock stamps touches and times double taps, so time passes only while frames
 * run. Each touch or key is turned into an event and handed on at once. Whether the latest press
 * completed a double tap is remembered, so that the release can carry the same tap count.
 */
#include "ui/scenes/SceneDriver.h"

#include "gr/Context.h"
#include "gr/RenderState2D.h"
#include "ui/scenes/SceneManager.h"

namespace UI
{

namespace
{

const float DoubleTapSeconds = 0.5f;
// Squared: closer than 20 pixels.
const float DoubleTapDistanceSquared = 400.0f;

} // namespace

SceneDriver::SceneDriver() : m_clock(0.0f), m_lastTapTime(0.0f), m_lastTap{0.0f, 0.0f}, m_doubleTap(false) {}

void SceneDriver::Frame(gr::Context* context, float dt)
{
    m_clock += dt;
    // Lives until the function returns, so the update, the drawing and present all happen before
    // it is destroyed.
    const gr::Context::RenderScene scene(context);
    const gr::RenderState2D defaults;
    context->setRenderState2D(defaults);
    context->setClipRect(defaults.clipRect);
    SceneManager* const scenes = SceneManager::Instance();
    scenes->Update(dt);
    scenes->Draw();
    context->present();
}

// ---- Touches

void SceneDriver::FillTouch(Event& event, const framework::TouchEvent& touch) const
{
    // The tap count is left to the caller, because only a press or a release can carry 2.
    event.touchId = touch.id;
    event.kind = Event::KindTouch;
    event.position = {static_cast<float>(touch.x), static_cast<float>(touch.y)};
    event.timeStamp = m_clock;
}

bool SceneDriver::CheckDoubleTap(const UIPoint& position)
{
    m_doubleTap = false;
    const float dx = m_lastTap.x - position.x;
    const float dy = m_lastTap.y - position.y;
    // A tap at (100, 100) and one 0.4 s later at (110, 110) give 100 + 100 = 200, which makes a
    // pair. At (112, 116) the sum is 144 + 256 = 400, not below the limit, so that tap becomes the
    // new first one.
    if (m_clock - m_lastTapTime <= DoubleTapSeconds && dx * dx + dy * dy < DoubleTapDistanceSquared)
    {
        m_doubleTap = true;
        m_lastTapTime = 0.0f;
        m_lastTap = {0.0f, 0.0f};
        return true;
    }
    m_lastTapTime = m_clock;
    m_lastTap = position;
    return false;
}

void SceneDriver::TouchBegan(const framework::TouchEvent& touch)
{
    FillTouch(m_touchBegan, touch);
    // Checked on the press, so a pair is timed from press to press and m_doubleTap is set before
    // TouchEnded reads it.
    m_touchBegan.tapCount = CheckDoubleTap(m_touchBegan.position) ? 2 : 1;
    SceneManager::Instance()->TouchesStarted(m_touchBegan);
}

void SceneDriver::TouchMoved(const framework::TouchEvent& touch)
{
    FillTouch(m_touchMoved, touch);
    m_touchMoved.keyCode = 0;
    m_touchMoved.tapCount = 1;
    SceneManager::Instance()->TouchesMoved(m_touchMoved);
}

void SceneDriver::TouchEnded(const framework::TouchEvent& touch)
{
    FillTouch(m_touchEnded, touch);
    m_touchEnded.tapCount = m_doubleTap ? 2 : 1;
    SceneManager::Instance()->TouchesFinished(m_touchEnded);
}

void SceneDriver::TouchCancel(const lang::Array<framework::TouchEvent>& touches)
{
    for (const framework::TouchEvent& touch : touches)
    {
        Event event;
        FillTouch(event, touch);
        event.tapCount = 1;
        SceneManager::Instance()->TouchesCancel(event);
    }
}

// ---- Keys

void SceneDriver::KeyDown(framework::App::KeyType key)
{
    if (key == framework::App::LBUTTON || key == framework::App::RBUTTON)
    {
        return;
    }
    m_keyPressed.kind = Event::KindKey;
    m_keyPressed.keyCode = key;
    SceneManager::Instance()->KeyPressed(m_keyPressed);
}

} // namespace UI
