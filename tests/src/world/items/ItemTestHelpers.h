#pragma once

#include "PhysicsTestWorld.h"

#include "world/base/Action.h"
#include "world/items/GameItemCollectionUtils.h"
#include "world/items/ItemType.h"

#include <utility>
#include <vector>

namespace zq
{

// The records of one item type, as the per-type updates get them.
template <typename Record> Record* RecordsOf(PhysicsTestWorld& test, ItemType::Enum type)
{
    return reinterpret_cast<Record*>(GameItemCollectionUtils::GetStartOfType(test.world->items, type));
}

// The queued actions of one type, in queue order.
std::vector<Action> ActionsOfType(const PhysicsTestWorld& test, int type);
// Carries out the queued pushes and removals as the simulation step does, then empties the queue.
void ProcessItemActions(PhysicsTestWorld& test);
// Ties point i of a to point j of b on both sides, as a loaded level has them before its joints exist.
void Tie(PhysicsObject& a, int i, PhysicsObject& b, int j);
// Measures the templates again from frames of the test size, except the listed frames, which get the
// widths of the real sprites (frame index, width in pixels).
void UseFrameWidths(const std::vector<std::pair<int, float>>& widths);

} // namespace zq
