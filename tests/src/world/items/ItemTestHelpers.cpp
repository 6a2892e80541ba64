/*
 * Gives the item tests ways to read the action queue, carry out part of it, size the templates and
 * tie objects together. Stepping a PhysicsTestWorld only collects actions; a test that wants the
 * pushes and removals to take effect calls ProcessItemActions between steps. Since that empties
 * the queue, actions to be checked have to be read first.
 */
#include "ItemTestHelpers.h"

#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectsUtils.h"
#include "world/items/links/ApplyForcesUtils.h"
#include "world/records/CountedArray.h"
#include "world/records/Frame.h"

#include <gtest/gtest.h>

namespace zq
{

std::vector<Action> ActionsOfType(const PhysicsTestWorld& test, int type)
{
    // Holds copies, so the result stays usable after the queue has been emptied.
    std::vector<Action> found;
    for (int i = 0; i < test.queue.count; ++i)
    {
        if (test.queue.actions[i].type == type)
        {
            found.push_back(test.queue.actions[i]);
        }
    }
    return found;
}

void ProcessItemActions(PhysicsTestWorld& test)
{
    WorldState& world = *test.world;
    for (int i = 0; i < test.queue.count; ++i)
    {
        const Action& action = test.queue.actions[i];
        switch (action.type)
        {
        case ActionType::PushItem:
            ApplyForcesUtils::ForceToItem(action.handle, action.words[2].intValue,
                                          {action.words[0].floatValue, action.words[1].floatValue},
                                          action.position, world.handleManager, world.physicsObjects);
            break;
        case ActionType::PushInRadius:
            ApplyForcesUtils::ForceToRadius(action.position, action.words[0].floatValue,
                                            action.words[1].floatValue, world.handleManager,
                                            world.physicsObjects, world.physicsWorld);
            break;
        case ActionType::RemoveItem:
            // A handle that resolves to null is skipped, so a removal does nothing when its item
            // cannot be found.
            if (auto* item = static_cast<GameItem*>(world.handleManager.Get(action.handle)))
            {
                WorldStateUtils::InvalidateItem(*item, world);
            }
            break;
        // Other types, such as PlaySound, have no effect here and are lost when the queue is
        // emptied.
        default:
            break;
        }
    }
    test.queue.count = 0;
}

// Call it after constructing the PhysicsTestWorld, whose constructor measures the templates from
// uniform frames and would overwrite these widths. Each index must be below 150.
void UseFrameWidths(const std::vector<std::pair<int, float>>& widths)
{
    const float extent = static_cast<float>(PhysicsTestWorld::FrameExtent);
    std::vector<Frame> frames(150, Frame{Rect{extent, 0.0f, 0.0f, extent}});
    for (const auto& [index, width] : widths)
    {
        frames[index].rect.right = width;
    }
    const CountedArray<Frame> list{static_cast<int>(frames.size()), static_cast<int>(frames.size()),
                                   frames.data()};
    // A failure here ends only this function; the calling test goes on.
    ASSERT_TRUE(PhysicsObjectsUtils::InitializePhysicsObjectTemplates(list));
}

void Tie(PhysicsObject& a, int i, PhysicsObject& b, int j)
{
    a.attachments[i].state = AttachmentPoint::StateAttached;
    // Partners are stored by object index, not by handle: Tie(a, 0, b, 1) gives a's point 0 the
    // partner b.index with point 1, and b's point 1 the partner a.index with point 0.
    a.attachments[i].partnerObject = b.index;
    a.attachments[i].partnerPoint = j;
    b.attachments[j].state = AttachmentPoint::StateAttached;
    b.attachments[j].partnerObject = a.index;
    b.attachments[j].partnerPoint = i;
}

} // namespace zq
