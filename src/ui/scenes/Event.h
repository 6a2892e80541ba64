#pragma once

#include "ui/geometry/UIPoint.h"

namespace UI
{

// One touch or key of the host as the user interface receives it; copied by value.
struct Event
{
    static constexpr int KindTouch = 1;
    static constexpr int KindKey = 2;

    // The host's pointer id; -1 for keys and where there is no touch.
    int touchId;
    // KindTouch or KindKey; 0 in the cancel events the toolkit makes itself.
    int kind;
    // The application's key type of a key event; 0 otherwise.
    int keyCode;
    // The application clock when the event was made, in seconds.
    double timeStamp;
    // Screen pixels of the scene's root view.
    UIPoint position;
    // 1 for a single touch, 2 for the second tap of a double tap, -1 where no tap is carried.
    int tapCount;

    // No touch and no tap; every other field 0.
    Event();

    // The back key or escape, which cancel, close or go back.
    bool IsBackKey() const;
};

} // namespace UI
