#pragma once

#include "world/base/ActionType.h"
#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// One queued event: item logic, contact listeners and touch handlers never call the controller, they
// queue these. The payload words hold an integer or a float depending on the type.
struct Action
{
    union Word
    {
        int32_t intValue;
        float floatValue;
    };

    int32_t type;
    Handle handle;
    Vec2 position;
    Word words[4];

    Action();
    explicit Action(ActionType::Enum type);
    Action(ActionType::Enum type, Handle handle);
};

static_assert(sizeof(Action) == 32, "actions are 32-byte records");

} // namespace zq
