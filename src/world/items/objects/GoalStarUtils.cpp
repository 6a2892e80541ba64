/*
 * Runs a goal star from pick-up to removal and keeps the animation phase of the stars on show.
 * CreatePhysics gives the star a sensor; once the physics step has found a contact, Update
 * collects the star, and the following steps play the pop until the removal is queued. The state
 * only moves forward, which is what makes a star count once. UpdateStars works apart from this,
 * matching stars to their earlier phases by handle.
 */
#include "world/items/objects/GoalStarUtils.h"

#include "world/base/math/CurveUtils.h"
#include "world/effects/SparkleEffectUtils.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace zq
{

namespace
{

const int32_t StateWaiting = 0;
const int32_t StateCollecting = 1;
const int32_t StateCollected = 2;
const float PopTime = 0.4f;
// One pick-up sound for each of the three stars a level holds; later stars repeat the last.

// The star's scale while it pops.
const CurvePoint PopCurve[] = {{0.0f, 1.0f},  {0.1f, 1.4f}, {0.25f, 1.6f},
                               {0.45f, 1.2f}, {0.7f, 0.5f}, {1.0f, 0.0f}};

const float StarFrameTime = 1.0f / 12.0f;

void Collect(GoalStar& star, const PhysicsObject& object, GoalState& goalState, ActionQueue& queue,
             VisualWorldState& visual)
{
    // Set at once, so that the next step goes to Pop instead of counting the star again.
    star.state = StateCollecting;
    // When the effect list is full, the star goes without sparkles but is still collected.
    if (visual.sparkleEffectCount >= 0 && visual.sparkleEffectCount < VisualWorldState::MaxSparkleEffects)
    {
        SparkleEffectUtils::Start(visual.sparkleEffects[visual.sparkleEffectCount], object.position);
        ++visual.sparkleEffectCount;
    }
    // Uses the count from before this pick-up: 0 gives the first sound, 1 the next, and 2 or more
    // the third. This needs the sound ids to be consecutive.
    const int32_t sound = std::min<int32_t>(AudioId::GoalStarPickup1 + std::max(goalState.starsCollected, 0),
                                            AudioId::GoalStarPickup3);
    ItemActionUtils::QueueSound(queue, 0, object.position, sound, 0.5f);
    ++goalState.starsCollected;
}

void Pop(GoalStar& star, PhysicsObject& object, float dt, ActionQueue& queue)
{
    star.collectTime += dt;
    // The cap keeps the last step from reading past the curve's end. After 0.1 seconds the
    // fraction is 0.25, where the curve lists 1.6.
    const float scale = CurveUtils::GetValueAt(std::min(star.collectTime / PopTime, 1.0f), PopCurve,
                                               static_cast<int>(std::size(PopCurve)));
    // The mirror factors double as the drawing scale here, replacing whatever mirroring the star
    // had.
    object.mirrorX = scale;
    object.mirrorY = scale;
    if (star.collectTime >= PopTime)
    {
        ItemActionUtils::QueueRemove(queue, star.head.handle);
        // Neither branch of Update handles this state, so the removal is queued only once.
        star.state = StateCollected;
    }
}

} // namespace

void GoalStarUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    if (body == nullptr)
    {
        return;
    }
    const ItemBodyUtils::Material material = {0.2f, 0.0f, 0.0f};
    // A sensor reports contacts without pushing, so items pass through the star. It reaches a
    // tenth beyond the star's size.
    ItemBodyUtils::AddSensor(*body, ItemBodyUtils::Circle(1.1f * object.size, b2Vec2(0.0f, 0.0f)), material,
                             *CollisionFilters::Dynamic, 1);
    if (mode == PhysicsMode::SetUp)
    {
        // This radius does not depend on the star's size, so small stars can still be picked.
        ItemBodyUtils::AddFixture(
            *body, ItemBodyUtils::Circle(ItemBodyUtils::MinSelectionRadius, b2Vec2(0.0f, 0.0f)), material,
            *CollisionFilters::Selection, 1);
    }
}

void GoalStarUtils::Update(float dt, GoalStar* records, int count, GoalState& goalState, const HandleManager&,
                           PhysicsObjectCollection& collection, ActionQueue& queue, VisualWorldState& visual)
{
    for (int i = 0; i < count; ++i)
    {
        GoalStar& star = records[i];
        PhysicsObject* object = ItemBodyUtils::GetObject(star.head, collection);
        if (object == nullptr)
        {
            continue;
        }
        if (star.state == StateWaiting)
        {
            if (PhysicsObjectUtils::IsColliding(*object))
            {
                Collect(star, *object, goalState, queue, visual);
            }
        }
        else if (star.state == StateCollecting)
        {
            Pop(star, *object, dt, queue);
        }
    }
}

// Star animation

void GoalStarUtils::UpdateStars(float dt, VisualWorldState& visual, const GoalStar* stars, int count)
{
    // The new list is built apart because a star's slot can change. If the first star leaves, the
    // second moves to slot 0 but still has to read its phase from old slot 1. Slots beyond the
    // kept stars stay zero, which marks them empty.
    VisualGoalStarState next[VisualWorldState::MaxStars] = {};
    const int kept = std::min(std::max(count, 0), VisualWorldState::MaxStars);
    for (int i = 0; i < kept; ++i)
    {
        VisualGoalStarState& entry = next[i];
        entry.handle = stars[i].head.handle;
        const int old = GetStarIndexForHandle(visual.stars, entry.handle);
        if (old < 0)
        {
            entry.frame = static_cast<int32_t>(lrand48() % VisualGoalStarState::FrameCount);
            // lrand48 yields values below 2 to the power 31, so this is a random part of one frame
            // time and new stars do not change frames in step.
            entry.frameTimer = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * StarFrameTime;
            continue;
        }
        entry.frame = visual.stars[old].frame;
        entry.frameTimer = visual.stars[old].frameTimer - dt;
        // At most one frame passes per call, and the modulo leads from the last frame back to the
        // first.
        if (entry.frameTimer <= 0.0f)
        {
            entry.frame = (entry.frame + 1) % VisualGoalStarState::FrameCount;
            entry.frameTimer = StarFrameTime;
        }
    }
    std::copy(next, next + VisualWorldState::MaxStars, visual.stars);
}

int GoalStarUtils::GetStarIndexForHandle(const VisualGoalStarState* stars, Handle handle)
{
    // Empty slots hold handle 0, so searching for it would find an unused slot.
    if (handle == 0)
    {
        return -1;
    }
    for (int i = 0; i < VisualWorldState::MaxStars; ++i)
    {
        if (stars[i].handle == handle)
        {
            return i;
        }
    }
    return -1;
}

} // namespace zq
