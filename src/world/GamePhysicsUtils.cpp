/*
 * Builds the Box2D world of a level, gives the physics objects their bodies and joints, and copies
 * the simulated poses back into those objects. CreateWorld has to run first, then
 * CreateDynamicPhysics, then CreateAttachments, since joints need the bodies they connect. After a
 * step GetStateFromPhysics refreshes the poses, and LerpState blends two such sets. Ropes are a
 * special case: their pose comes from end A instead of the first body, and their cached joint
 * pointers are cleared before the bodies are let go.
 */
#include "world/GamePhysicsUtils.h"

#include "world/GameState.h"
#include "world/WorldContactListener.h"
#include "world/WorldContactListenerSetUp.h"
#include "world/items/GameItemCollectionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"
#include "world/physics/CollisionFiltersUtils.h"

#include <box2d/box2d.h>

#include <cmath>

namespace zq
{

namespace
{

// Below this a velocity component counts as rest.
const float RestSpeed = 0.001f;
// Just outside the room that the world bound encloses.
const float RunawayX = 6.82f;
const float RunawayBottom = -4.24918f;

b2Draw* s_debugDraw = nullptr;

void ClearRopeJoints(WorldState& world)
{
    GameItem* first = GameItemCollectionUtils::GetStartOfType(world.items, ItemType::Rope);
    Rope* ropes = reinterpret_cast<Rope*>(first);
    for (int i = 0; i < world.items.count[ItemType::Rope]; ++i)
    {
        // Box2D frees a joint together with either of its bodies, so a rope that kept this pointer
        // through a teardown would be left with a dangling one.
        ropes[i].maxLengthJoint = nullptr;
    }
}

// The body an object's pose is read from. A rope's handle body carries no shape in the simulation and
// falls freely; the rope stands where its end A is.
int PoseBody(const PhysicsObject& object)
{
    return object.type == ItemType::Rope ? RopeUtils::EndABody : 0;
}

bool IsMoving(const b2Vec2& velocity)
{
    // Each axis is judged alone: (0.0009, 0.0009) counts as rest although its length is about
    // 0.0013.
    return std::fabs(velocity.x) > RestSpeed || std::fabs(velocity.y) > RestSpeed;
}

} // namespace

void GamePhysicsUtils::CreateWorld(WorldState& world, const GoalState& goalState, const Goal& goal,
                                   ActionQueue& queue, PhysicsMode::Enum mode)
{
    CollisionFiltersUtils::Create();
    auto* physicsWorld = new b2World(b2Vec2(0.0f, -9.8f));
    physicsWorld->SetAllowSleeping(true);
    // The simulation step clears forces itself after every step.
    physicsWorld->SetAutoClearForces(false);
    world.physicsWorld = physicsWorld;

    if (mode == PhysicsMode::Simulation)
    {
        world.contactListener = new WorldContactListener(world, goalState, goal, queue);
    }
    else
    {
        world.contactListener = new WorldContactListenerSetUp(world, goalState, goal, queue);
    }
    // Box2D keeps only a pointer to the listener and does not delete it, so the world state holds
    // it for DestroyWorld.
    physicsWorld->SetContactListener(world.contactListener);
    physicsWorld->SetDebugDraw(s_debugDraw);
}

void GamePhysicsUtils::SetDebugDraw(b2Draw* draw)
{
    if (draw != nullptr)
    {
        draw->SetFlags(b2Draw::e_shapeBit);
    }
    s_debugDraw = draw;
}

void GamePhysicsUtils::CreateWorld(GameState& state, ActionQueue& queue, PhysicsMode::Enum mode)
{
    CreateWorld(state.world, state.goalState, state.levelInfo.goal, queue, mode);
}

void GamePhysicsUtils::DestroyWorld(WorldState& world)
{
    if (world.physicsWorld == nullptr)
    {
        return;
    }
    delete world.contactListener;
    world.contactListener = nullptr;
    delete world.physicsWorld;
    // With both pointers null a second call returns at the check above, and CreateDynamicPhysics
    // does nothing until a new world exists.
    world.physicsWorld = nullptr;
}

void GamePhysicsUtils::CreateDynamicPhysics(WorldState& world, PhysicsMode::Enum mode)
{
    if (world.physicsWorld == nullptr)
    {
        return;
    }
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        PhysicsObject& object = world.physicsObjects.objects[i];
        // Old body pointers may belong to a deleted world, so they are forgotten here, not
        // destroyed. Bodies still living in the present world would remain in it with no object
        // counting them, so they have to be destroyed before a second call.
        object.bodyCount = 0;
        PhysicsObjectUtils::CreatePhysics(object, *world.physicsWorld, world.handleManager, mode);
    }
}

void GamePhysicsUtils::CreateAttachments(WorldState& world)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        PhysicsObject& object = world.physicsObjects.objects[i];
        for (int point = 0; point < object.attachmentCount; ++point)
        {
            const AttachmentPoint& attachment = object.attachments[point];
            // A point whose joint is already set is passed over, so a repeated call does not join
            // it twice.
            if (attachment.state == AttachmentPoint::StateAttached && attachment.joint == nullptr)
            {
                AttachmentUtils::CreateJoint(object, point, world.physicsObjects, world.handleManager);
            }
        }
    }
    // Ropes hang from what they are tied to.
    Rope* ropes =
        reinterpret_cast<Rope*>(GameItemCollectionUtils::GetStartOfType(world.items, ItemType::Rope));
    for (int i = 0; i < world.items.count[ItemType::Rope]; ++i)
    {
        PhysicsObject* rope = ItemBodyUtils::GetObject(ropes[i].head, world.physicsObjects);
        if (rope != nullptr)
        {
            RopeUtils::UpdatePosFromAttachedObjects(ropes[i], *rope, world.physicsObjects);
        }
    }
}

void GamePhysicsUtils::NullifyDynamicPhysics(WorldState& world)
{
    ClearRopeJoints(world);
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        PhysicsObjectUtils::NullifyPhysics(world.physicsObjects.objects[i]);
    }
}

void GamePhysicsUtils::DestroyDynamicPhysics(WorldState& world)
{
    ClearRopeJoints(world);
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        PhysicsObjectUtils::DestroyPhysics(world.physicsObjects.objects[i]);
    }
}

void GamePhysicsUtils::GetStateFromPhysics(WorldState& world)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        PhysicsObject& object = world.physicsObjects.objects[i];
        const int body = PoseBody(object);
        // Objects that are not moving, or lack the body in question, keep the pose they have.
        if ((object.flags & PhysicsObject::FlagMoving) != 0 && body < object.bodyCount)
        {
            const b2Vec2& position = object.bodies[body]->GetPosition();
            object.position = {position.x, position.y};
            object.angle = object.bodies[body]->GetAngle();
        }
    }
}

void GamePhysicsUtils::LerpState(WorldState& out, const WorldState& previous, const WorldState& current,
                                 float t)
{
    // Objects are paired by index, so all three states must hold the same objects in the same
    // slots. With t = 0.25 an x going from 2 to 4 becomes 2.5.
    for (int i = 0; i < out.physicsObjects.count; ++i)
    {
        PhysicsObject& object = out.physicsObjects.objects[i];
        if ((object.flags & PhysicsObject::FlagMoving) == 0)
        {
            continue;
        }
        const PhysicsObject& from = previous.physicsObjects.objects[i];
        const PhysicsObject& to = current.physicsObjects.objects[i];
        object.position.x = from.position.x + t * (to.position.x - from.position.x);
        object.position.y = from.position.y + t * (to.position.y - from.position.y);
        // Box2D does not wrap body angles, so a plain blend turns the right way even past a full
        // circle.
        object.angle = from.angle + t * (to.angle - from.angle);
    }
}

bool GamePhysicsUtils::HasMovingObjects(const WorldState& world)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        const PhysicsObject& object = world.physicsObjects.objects[i];
        // For a rope the loop starts at end A, because its freely falling handle body would
        // otherwise report motion in a world at rest.
        for (int body = PoseBody(object); body < object.bodyCount; ++body)
        {
            const b2Body* b = object.bodies[body];
            if (IsMoving(b->GetLinearVelocity()) || std::fabs(b->GetAngularVelocity()) > RestSpeed)
            {
                return true;
            }
        }
    }
    return false;
}

bool GamePhysicsUtils::IsFloorCollidingWith(const WorldState& world, const PhysicsObject& object)
{
    if (world.items.count[ItemType::WorldBound] == 0)
    {
        return false;
    }
    const GameItem* bound = GameItemCollectionUtils::GetStartOfType(world.items, ItemType::WorldBound);
    const int slot = bound->physicsObjectIndex;
    if (slot < 0 || slot >= world.physicsObjects.count || world.physicsObjects.objects[slot].bodyCount == 0)
    {
        return false;
    }
    // Box2D puts each new fixture at the head of the list, so this is the one the world bound's
    // body received last; its other fixtures do not count as floor.
    const b2Fixture* floor = world.physicsObjects.objects[slot].bodies[0]->GetFixtureList();
    for (int i = 0; i < object.bodyCount; ++i)
    {
        for (const b2ContactEdge* edge = object.bodies[i]->GetContactList(); edge != nullptr;
             edge = edge->next)
        {
            const b2Contact* contact = edge->contact;
            // The contact list also holds pairs whose bounding boxes merely overlap, hence
            // IsTouching; the floor can be on either side of the pair.
            if (contact->IsTouching() && (contact->GetFixtureA() == floor || contact->GetFixtureB() == floor))
            {
                return true;
            }
        }
    }
    return false;
}

void GamePhysicsUtils::StopRunawayObjects(WorldState& world)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        const PhysicsObject& object = world.physicsObjects.objects[i];
        for (int body = 0; body < object.bodyCount; ++body)
        {
            b2Body* b = object.bodies[body];
            const b2Vec2& position = b->GetPosition();
            const bool outside = std::fabs(position.x) > RunawayX || position.y < RunawayBottom;
            // A moving body at x = 7 is halted, one at x = 6.8 goes on. Its position is left as it
            // is, and gravity can set it moving again in the next step, so a single call does not
            // hold it.
            if (IsMoving(b->GetLinearVelocity()) && outside && b->GetType() != b2_staticBody)
            {
                b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
                b->SetAngularVelocity(0.0f);
            }
        }
    }
}

} // namespace zq
