/*
 * Runs an item's flip as a small state machine. Start records the item and its scale; Update then
 * adds each frame's time, moves the scale along a cosine and flips the item itself at the halfway
 * mark. If the item collides at the end, the same animation starts again from the new scale, which
 * flips it back.
 */
#include "play/manipulation/FlippingAnimationUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/GameItem.h"
#include "world/items/GameItemUtils.h"
#include "world/items/ItemType.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <cmath>

namespace zq
{

namespace
{

const float FlipTime = 0.075f;
const float Duration = 0.15f;

void SetGhost(PhysicsObject& object, bool ghost)
{
    object.stateFlags = static_cast<uint8_t>(ghost ? object.stateFlags | PhysicsObject::StateGhost
                                                   : object.stateFlags & ~PhysicsObject::StateGhost);
}

} // namespace

void FlippingAnimationUtils::Start(FlippingAnimationState& state, float startScale, Handle handle)
{
    state.handle = handle;
    state.direction = startScale >= 0.0f ? -1.0f : 1.0f;
    state.elapsed = 0.0f;
    state.currentScale = startScale;
    state.startScale = startScale;
    state.state = FlippingAnimationState::Running;
}

void FlippingAnimationUtils::Update(float dt, FlippingAnimationState& state, const HandleManager& handles,
                                    PhysicsObjectCollection& collection, ActionQueue& queue)
{
    if (state.state != FlippingAnimationState::Running)
    {
        return;
    }
    auto* item = static_cast<GameItem*>(handles.Get(state.handle));
    if (item == nullptr || item->physicsObjectIndex < 0 || item->physicsObjectIndex >= collection.count)
    {
        // The item went away under the flip.
        state.state = FlippingAnimationState::Finished;
        return;
    }
    PhysicsObject& object = collection.objects[item->physicsObjectIndex];
    const float before = state.elapsed;
    state.elapsed += dt;
    SetGhost(object, PhysicsObjectUtils::IsColliding(object));
    // Comparing the times before and after the step flips the item once per run, even if one long
    // frame covers the whole animation. At 0.075 s the cosine is 0, so the switch falls where the
    // drawing has no width.
    if (before < FlipTime && state.elapsed >= FlipTime)
    {
        GameItemUtils::Flip(*item, object, handles, collection, queue);
    }
    // Scissors turn over instead of mirroring, so their drawing only narrows and widens again.
    const bool scissors = object.type == ItemType::Scissors;
    if (state.elapsed < Duration)
    {
        // For direction -1 the scale is 1 at the start, 0.5 at 0.05 s, 0 at 0.075 s and close to
        // -1 near the end.
        const float scale = -state.direction * std::cos(state.elapsed * Pi / Duration);
        state.currentScale = scissors ? std::fabs(scale) : scale;
        return;
    }
    state.currentScale = std::fabs(state.startScale) * (scissors ? 1.0f : state.direction);
    state.state = FlippingAnimationState::Finished;
    if (PhysicsObjectUtils::IsColliding(object) && state.flippedBack == 0)
    {
        // Start leaves flippedBack alone, so the mark set next lasts through the second run and
        // prevents a third.
        Start(state, state.currentScale, state.handle);
        state.flippedBack = 1;
        return;
    }
    SetGhost(object, false);
    state.flippedBack = 0;
}

} // namespace zq
