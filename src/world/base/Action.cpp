/*
 * Zeroes the whole record before setting type and handle, so a payload word left unset reads as 0
 * or 0.0f.
 */
#include "world/base/Action.h"

#include <cstring>

namespace zq
{

Action::Action() : Action(static_cast<ActionType::Enum>(0), 0) {}

Action::Action(ActionType::Enum actionType) : Action(actionType, 0) {}

Action::Action(ActionType::Enum actionType, Handle actionHandle)
{
    std::memset(this, 0, sizeof *this);
    type = actionType;
    handle = actionHandle;
}

} // namespace zq
