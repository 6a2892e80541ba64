/*
 * Decides whether the level's goal is reached by looking up the goal items through their handles
 * and testing their physics objects. The floor, broken and position goals are judged from the
 * present world alone; containment also needs time, so Update must run each step to keep the
 * timers that IsGoalComplete reads. In a containment goal, items[i] is the container and
 * secondItems[i] the thing inside it. Goal types without a test here never count as complete.
 */
#include "world/GoalStateUtils.h"

#include "world/GamePhysicsUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

namespace zq
{

namespace
{

// Goal types 1 and 2 are reached through contacts, by the contact listener.
const int32_t TypeAllOnFloor = 3;
const int32_t TypeNever = 4;
const int32_t TypeAllBroken = 5;
const int32_t TypeAllAbove = 6;
const int32_t TypeAllContained = 7;
const int32_t TypeAllBelow = 8;
const int32_t TypeAllRightOf = 9;
const int32_t TypeAllLeftOf = 10;

// How long an item must stay in its container.
const float ContainTime = 0.3f;

int ItemCount(const Goal& goal)
{
    // Keeps the loops within the goal's arrays even when the stored count is negative or too
    // large.
    return std::clamp(goal.itemCount, 0, Goal::MaxItems);
}

const PhysicsObject* FindObject(Handle handle, const WorldState& world)
{
    // A handle that resolves to no item gives null; AllItems and IsContained decide what that
    // means.
    const auto* item = static_cast<const GameItem*>(world.handleManager.Get(handle));
    return item != nullptr ? ItemBodyUtils::GetObject(*item, world.physicsObjects) : nullptr;
}

const b2Fixture* FindInteriorSensor(const PhysicsObject& container)
{
    for (int i = 0; i < container.bodyCount; ++i)
    {
        for (const b2Fixture* fixture = container.bodies[i]->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext())
        {
            // The interior is recognised by its collision group, so a container needs a fixture in
            // that group; the first one found is used.
            if (fixture->GetFilterData().groupIndex == ItemBodyUtils::InteriorGroup)
            {
                return fixture;
            }
        }
    }
    return nullptr;
}

bool IsTouchingFixture(const PhysicsObject& object, const b2Fixture& fixture)
{
    for (int i = 0; i < object.bodyCount; ++i)
    {
        for (const b2ContactEdge* edge = object.bodies[i]->GetContactList(); edge != nullptr;
             edge = edge->next)
        {
            const b2Contact* contact = edge->contact;
            // Box2D lists a contact as soon as the bounding boxes overlap, so IsTouching is needed
            // to tell a real overlap. The sensor may be on either side of the contact.
            if (contact->IsTouching() &&
                (contact->GetFixtureA() == &fixture || contact->GetFixtureB() == &fixture))
            {
                return true;
            }
        }
    }
    return false;
}

bool IsContained(Handle containerHandle, Handle contentHandle, const WorldState& world)
{
    const PhysicsObject* container = FindObject(containerHandle, world);
    const PhysicsObject* content = FindObject(contentHandle, world);
    if (container == nullptr || content == nullptr)
    {
        return false;
    }
    const b2Fixture* sensor = FindInteriorSensor(*container);
    return sensor != nullptr && IsTouchingFixture(*content, *sensor);
}

// Every goal item that exists passes the test; a missing one passes only when missingPasses is set.
template <typename Test>
bool AllItems(const Goal& goal, const WorldState& world, bool missingPasses, Test test)
{
    for (int i = 0; i < ItemCount(goal); ++i)
    {
        const PhysicsObject* object = FindObject(goal.items[i], world);
        // The ternary picks the failure condition: a missing item fails unless missingPasses is
        // set, an existing one fails when the test does. With no items the loop never runs and the
        // result is true.
        if (object == nullptr ? !missingPasses : !test(*object))
        {
            return false;
        }
    }
    return true;
}

} // namespace

void GoalStateUtils::Update(float dt, GoalState& goalState, const LevelInfo& level, const WorldState& world)
{
    const Goal& goal = level.goal;
    if (goal.type != TypeAllContained)
    {
        return;
    }
    for (int i = 0; i < ItemCount(goal); ++i)
    {
        if (IsContained(goal.items[i], goal.secondItems[i], world))
        {
            goalState.containTimes[i] += dt;
        }
        else
        {
            // Being outside for a single step starts the count again; time inside is not added up
            // over several visits.
            goalState.containTimes[i] = 0.0f;
        }
    }
}

bool GoalStateUtils::IsGoalComplete(const GoalState& goalState, const LevelInfo& level,
                                    const WorldState& world)
{
    const Goal& goal = level.goal;
    switch (goal.type)
    {
    case TypeAllOnFloor:
        return AllItems(goal, world, false,
                        [&world](const PhysicsObject& object)
                        { return GamePhysicsUtils::IsFloorCollidingWith(world, object); });
    case TypeAllBroken:
        // A goal item that is no longer in the world counts as broken.
        return AllItems(goal, world, true,
                        [](const PhysicsObject& object)
                        { return (object.stateFlags & PhysicsObject::StateBroken) != 0; });
    case TypeAllAbove:
        return AllItems(goal, world, false,
                        [&goal](const PhysicsObject& object) { return object.position.y >= goal.height; });
    case TypeAllContained:
        // Each pair needs 0.3 s without a break, about 36 steps of 1/120 s. A goal with no pairs
        // is complete at once.
        return std::all_of(goalState.containTimes, goalState.containTimes + ItemCount(goal),
                           [](float time) { return time >= ContainTime; });
    case TypeAllBelow:
        return AllItems(goal, world, false,
                        [&goal](const PhysicsObject& object) { return object.position.y <= goal.height; });
    case TypeAllRightOf:
        return AllItems(goal, world, false,
                        [&goal](const PhysicsObject& object) { return object.position.x >= goal.width; });
    case TypeAllLeftOf:
        return AllItems(goal, world, false,
                        [&goal](const PhysicsObject& object) { return object.position.x <= goal.width; });
    case TypeNever:
    default:
        return false;
    }
}

} // namespace zq
