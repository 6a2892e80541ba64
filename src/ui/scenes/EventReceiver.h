#pragma once

namespace UI
{

struct Event;

// What views and scenes hear of touches and keys. A touch starts on one receiver (its owner) and is
// followed while it moves inside, outside, onto (enter) and off (exit) receivers until it ends.
class EventReceiver
{
public:
    virtual ~EventReceiver() = default;

    virtual void TouchesStarted(const Event& event) = 0;
    virtual void TouchesFinishedInside(const Event& event) = 0;
    virtual void TouchesFinishedOutside(const Event& event) = 0;
    virtual void TouchesMovedInside(const Event& event) = 0;
    virtual void TouchesMovedOutside(const Event& event) = 0;
    virtual void TouchesMovedEnter(const Event& event) = 0;
    virtual void TouchesMovedExit(const Event& event) = 0;
    // True when the receiver used the key.
    virtual bool KeyDown(const Event& event);
};

} // namespace UI
