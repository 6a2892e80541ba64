/*
 * Supplies the default key handler, which reports each key as not handled.
 */
#include "ui/EventReceiver.h"

namespace UI
{

bool EventReceiver::KeyDown(const Event&)
{
    return false;
}

} // namespace UI
