#pragma once

#include "play/input/Touches.h"

namespace zq
{

// How the level views copy the touches they receive into the level's touch store.
class TouchUtils
{
public:
    // Takes the first free slot, or slot 15 when all are busy, overwriting its touch.
    static void QueueTouchesBegan(const TouchInput& input, Touches& touches);
    // Ignored for an id that holds no slot, as are the two below.
    static void QueueTouchesMoved(const TouchInput& input, Touches& touches);
    // The slot is freed, but its positions stay readable by the handler later in the frame.
    static void QueueTouchesEnded(const TouchInput& input, Touches& touches);
    // Frees the slot without taking the touch's position.
    static void QueueTouchesCancel(const TouchInput& input, Touches& touches);
    static int GetActiveTouchCount(const Touches& touches);

    // The i-th queued event, counted from the oldest.
    static const TouchEvent& GetEvent(const Touches& touches, int i);
    // Drops every queued event; the slots stay as they are.
    static void ClearEvents(Touches& touches);
};

} // namespace zq
