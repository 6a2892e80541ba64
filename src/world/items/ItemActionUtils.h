#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// The actions that item behaviour queues instead of acting inside a physics step.
class ItemActionUtils
{
public:
    // The handle may be 0 for a sound that belongs to no item.
    static void QueueSound(ActionQueue& queue, Handle handle, const Vec2& position, int32_t sound,
                           float volume);
    static void QueuePush(ActionQueue& queue, Handle handle, const Vec2& point, const Vec2& force,
                          int bodyIndex);
    static void QueuePushInRadius(ActionQueue& queue, const Vec2& centre, float radius, float strength);
    static void QueueRemove(ActionQueue& queue, Handle handle);
};

} // namespace zq
