/*
 * Zeroes the store, then frees the slots, because id 0 counts as taken.
 */
#include "play/input/Touches.h"

namespace zq
{

Touches::Touches() : slots{}, capacity(Capacity), count(0), head(0), tail(0), entries(storage), storage{}
{
    for (Touch& slot : slots)
    {
        slot.id = -1;
    }
}

} // namespace zq
