#pragma once

#include "world/base/Action.h"

#include <cstdint>

namespace zq
{

// The fixed queue that the controller drains after touch processing and after every physics step.
struct ActionQueue
{
    static constexpr int MaxActions = 64;

    int32_t count;
    Action actions[MaxActions];

    ActionQueue();
};

} // namespace zq
