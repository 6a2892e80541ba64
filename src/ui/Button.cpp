/*
 * Keeps one touch id for all buttons; releasing clears it whichever button holds it.
 */
#include "ui/Button.h"

namespace UI
{

int Button::_processedTouchId = -1;

bool Button::TouchEventsReservedForButton()
{
    return _processedTouchId != -1;
}

void Button::StopReservingTouchEventsForButton()
{
    _processedTouchId = -1;
}

} // namespace UI
