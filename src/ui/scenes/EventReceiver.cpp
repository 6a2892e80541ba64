/*
 * The default answer to a key is "not used", for receivers that care only about touches.
 */
#include "ui/scenes/EventReceiver.h"

namespace UI
{

bool EventReceiver::KeyDown(const Event&)
{
    return false;
}

} // namespace UI
