/*
 * Gives every field a defined start value, so a new record stays undrawn.
 */
#include "world/records/ControlledItem.h"

namespace zq
{

ControlledItem::ControlledItem()
    : type(static_cast<ItemType::Enum>(0)), position{0.0f, 0.0f}, angle(0.0f), visible(false)
{
}

} // namespace zq
