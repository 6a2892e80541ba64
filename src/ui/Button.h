#pragma once

namespace UI
{

// The user interface's push button. So far only its process-wide touch reservation: while a button
// owns a touch, the level's touch handlers process none.
class Button
{
public:
    // True while some button owns a touch.
    static bool TouchEventsReservedForButton();
    static void StopReservingTouchEventsForButton();

    // The id of the touch that a button owns, -1 when none: a button takes it on touch-down and frees
    // it when its press completes, is cancelled or ends outside.
    static int _processedTouchId;
};

} // namespace UI
