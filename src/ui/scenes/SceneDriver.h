#pragma once

#include "framework/App.h"
#include "lang/Array.h"
#include "ui/geometry/UIPoint.h"
#include "ui/scenes/Event.h"

namespace gr
{
class Context;
}

namespace UI
{

// What the application object does with the scene manager: one frame of the scenes on the rendering
// context, and the entry layer's touches and keys turned into UI events, stamped with the application
// clock, with double taps told apart. The application calls these from its frame and input hooks.
class SceneDriver
{
public:
    SceneDriver();

    // Advances the clock, then inside the frame's render scene: the default 2D state with its clip,
    // the scene manager's update and drawing, and the context's present.
    void Frame(gr::Context* context, float dt);

    void TouchBegan(const framework::TouchEvent& touch);
    void TouchMoved(const framework::TouchEvent& touch);
    void TouchEnded(const framework::TouchEvent& touch);
    // Cancels each of the active touches, in order.
    void TouchCancel(const lang::Array<framework::TouchEvent>& touches);
    // A key event for every key but the emulated mouse buttons; releases give none.
    void KeyDown(framework::App::KeyType key);

    // True when the tap comes within 0.5 s and 20 pixels of the previous one, which then starts no new
    // pair: a third tap right after a double tap is a first tap.
    bool CheckDoubleTap(const UIPoint& position);
    // Seconds of the frames run so far.
    float GetClock() const { return m_clock; }

private:
    void FillTouch(Event& event, const framework::TouchEvent& touch) const;

    float m_clock;
    float m_lastTapTime;
    UIPoint m_lastTap;
    bool m_doubleTap;
    // One record per kind of call, kept from call to call as the application keeps them.
    Event m_touchBegan;
    Event m_touchMoved;
    Event m_touchEnded;
    Event m_keyPressed;
};

} // namespace UI
