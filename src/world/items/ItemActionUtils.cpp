/*
 * Packs sounds, pushes and removals into actions and adds them to the caller's queue, without
 * touching the world itself. Each action type has its own layout of the shared words, so whoever
 * carries an action out must read the same slots through the same int or float member as written
 * here.
 */
#include "world/items/ItemActionUtils.h"

#include "world/base/Action.h"
#include "world/base/ActionQueueUtils.h"

namespace zq
{

void ItemActionUtils::QueueSound(ActionQueue& queue, Handle handle, const Vec2& position, int32_t sound,
                                 float volume)
{
    Action action(ActionType::PlaySound, handle);
    action.position = position;
    action.words[0].intValue = sound;
    action.words[1].floatValue = volume;
    ActionQueueUtils::Add(queue, action);
}

void ItemActionUtils::QueuePush(ActionQueue& queue, Handle handle, const Vec2& point, const Vec2& force,
                                int bodyIndex)
{
    Action action(ActionType::PushItem, handle);
    action.position = point;
    action.words[0].floatValue = force.x;
    action.words[1].floatValue = force.y;
    action.words[2].intValue = bodyIndex;
    ActionQueueUtils::Add(queue, action);
}

// Carries no item handle: centre, radius and strength alone describe the push.
void ItemActionUtils::QueuePushInRadius(ActionQueue& queue, const Vec2& centre, float radius, float strength)
{
    Action action(ActionType::PushInRadius);
    action.position = centre;
    action.words[0].floatValue = radius;
    action.words[1].floatValue = strength;
    ActionQueueUtils::Add(queue, action);
}

void ItemActionUtils::QueueRemove(ActionQueue& queue, Handle handle)
{
    ActionQueueUtils::Add(queue, Action(ActionType::RemoveItem, handle));
}

} // namespace zq
