#pragma once

#include "world/base/ActionQueue.h"

namespace zq
{

// Queuing of actions.
class ActionQueueUtils
{
public:
    // Appends a copy; a full queue drops the action silently.
    static void Add(ActionQueue& queue, const Action& action);
};

} // namespace zq
