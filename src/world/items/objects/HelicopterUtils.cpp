/*
 * Builds the helicopter, flies it while its engine runs and lets its blades strike what they
 * touch. TurnOn and TurnOff switch the engine flag and fixture filters; Update reads the flag and
 * either steers the body through Fly or lets the rotors run down. HandleCollision compares against
 * the fixture pointers that CreatePhysics stored, so those must belong to the current body. In
 * set-up mode the helicopter may carry its remote as a second body, which ManipulationEnded turns
 * into a separate controller.
 */
#include "world/items/objects/HelicopterUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/RadioControllerUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>

namespace zq
{

namespace
{

// Matches the order in CreatePhysics, where the helicopter's own body is made first, as body 0,
// and the remote after it.
const int RemoteBody = 1;
// The force that a blade hit shares between the helicopter and what it hits.
const float BladeImpact = 80.0f;
// What a blade hit takes an item without mass to weigh.
const float MasslessWeight = 100.0f;

// Tilt limits, degrees: it leans forward up to the limit, more while sinking, and back to the backward
// limit; beyond the outer bounds it no longer rights itself.
const float ForwardLimit = 50.0f;
// Raises the forward limit while sinking from 50 to 55 degrees.
const float SinkingFactor = 1.1f;
const float ClimbingForwardLimit = 10.0f;
const float BackwardLimit = -10.0f;
const float OuterForward = 60.0f;
const float OuterBackward = -60.0f;
const float CorrectionStrength = 100.0f;
const float ClimbTorque = 0.8f;
// Compared with the upward speed, so a helicopter that rises more slowly than this still counts as
// sinking.
const float SinkingSpeed = 0.04f;
const float ClimbingSpeed = 0.028f;

const float MinThrust = 50.0f;
const float MaxThrust = 100.0f;
const float ThrustGrowth = 10.0f;
const float MaxRotorSpeed = 15.0f;
const float RotorAcceleration = 10.0f;
const float MaxBladeSpeed = 100.0f;
const float BladeAcceleration = 60.0f;
const float BladeDeceleration = 20.0f;

// Does nothing for a null fixture, which is what the stored pointers hold when no body could be
// made.
void SetFilter(b2Fixture* fixture, const b2Filter& filter)
{
    if (fixture != nullptr)
    {
        fixture->SetFilterData(filter);
    }
}

void AddRemote(PhysicsObject& object, b2World& world)
{
    // The remote lies half a unit to the left and upright, whichever way the helicopter faces.
    b2Body* remote = ItemBodyUtils::CreateBody(
        object, world, b2_dynamicBody,
        b2Vec2(object.position.x - 0.5f, object.position.y - 0.2f * object.size), 0.0f);
    if (remote == nullptr)
    {
        return;
    }
    const ItemBodyUtils::Material plastic = {0.7f, 0.4f, 0.0f};
    ItemBodyUtils::AddFixture(*remote, ItemBodyUtils::Box(0.1f, 0.04f), plastic, *CollisionFilters::Dynamic,
                              0);
    ItemBodyUtils::AddFixture(*remote, ItemBodyUtils::Box(0.05f, 0.038f), plastic, *CollisionFilters::Dynamic,
                              0);
}

// Takes off or adds a single turn: 6.5 radians becomes about 0.22, and angles within one turn
// either way stay as they are.
float WrapAngle(float angle)
{
    if (angle > 2.0f * Pi)
    {
        return angle - 2.0f * Pi;
    }
    if (angle < -2.0f * Pi)
    {
        return angle + 2.0f * Pi;
    }
    return angle;
}

// The two speeds fall at their own rates: from full speed the rotor stops after 1.5 seconds and
// the blades after 5. The floor at zero keeps them from turning backwards.
void SpinDown(Helicopter& helicopter, float dt)
{
    helicopter.rotorSpeed = std::max(helicopter.rotorSpeed - RotorAcceleration * dt, 0.0f);
    helicopter.rotorAngle += dt * helicopter.rotorSpeed;
    helicopter.bladeSpeed = std::max(helicopter.bladeSpeed - BladeDeceleration * dt, 0.0f);
    helicopter.bladeAngle += dt * helicopter.bladeSpeed;
}

// Full speed comes after 1.5 seconds for the rotor and about 1.7 for the blades.
void SpinUp(Helicopter& helicopter, float dt)
{
    helicopter.rotorSpeed = std::min(helicopter.rotorSpeed + RotorAcceleration * dt, MaxRotorSpeed);
    helicopter.rotorAngle += dt * helicopter.rotorSpeed;
    helicopter.bladeSpeed = std::min(helicopter.bladeSpeed + BladeAcceleration * dt, MaxBladeSpeed);
    helicopter.bladeAngle += dt * helicopter.bladeSpeed;
}

// One step of flight: adjusts the thrust, corrects the tilt, leans into the climb, then applies
// the lift. On a body that is not dynamic the forces are left out, yet thrust and rotors still
// advance.
void Fly(Helicopter& helicopter, b2Body& body, float sign, float dt)
{
    // The unmirrored nose points to negative x, so a positive angle lowers it. Multiplying by the
    // sign makes positive mean nose down for mirrored helicopters too.
    const float tilt = WrapAngle(sign * body.GetAngle());
    const float turning = sign * body.GetAngularVelocity();
    const float climb = body.GetLinearVelocity().y;
    const bool dynamic = body.GetType() == b2_dynamicBody;

    float forwardLimit = ClimbingForwardLimit * DegToRad;
    if (climb < SinkingSpeed)
    {
        // The thrust only grows, and only while the climb is too slow; otherwise it holds. The
        // lower bound lifts a new engine from 0 straight to 50, and from there the maximum takes 5
        // seconds.
        helicopter.thrust = std::clamp(helicopter.thrust + ThrustGrowth * dt, MinThrust, MaxThrust);
        forwardLimit = ForwardLimit * SinkingFactor * DegToRad;
    }
    // Leaning too far either way, it turns back, harder when it is still turning away.
    const float backwardLimit = BackwardLimit * DegToRad;
    if (tilt >= OuterBackward * DegToRad && tilt < backwardLimit)
    {
        // Positive turning already reduces a backward lean, so the plain correction is enough. At
        // a turning speed of -0.5 the factor is 10 * 1.5 = 15.
        const float k = turning > 0.0f ? 1.0f : 10.0f * (1.0f - turning);
        if (dynamic)
        {
            body.ApplyTorque(k * sign * CorrectionStrength * dt * (backwardLimit - tilt), true);
        }
    }
    else if (tilt > forwardLimit && tilt <= OuterForward * DegToRad)
    {
        // The same rule with the signs reversed. While climbing at a tilt of 30 degrees, the
        // excess over the 10 degree limit is 0.349 radians; at 60 steps a second the torque is
        // about 0.58 when turning back, and 15 times that when turning away at 0.5.
        const float k = turning < 0.0f ? 1.0f : 10.0f * (turning + 1.0f);
        if (dynamic)
        {
            body.ApplyTorque(k * -sign * CorrectionStrength * dt * (tilt - forwardLimit), true);
        }
    }
    // Pushes the nose down once it climbs, so that part of the thrust drives it forward. Between
    // 0.028 and 0.04 this overlaps with the sinking case, and the thrust still grows.
    if (climb >= ClimbingSpeed && tilt <= ForwardLimit * DegToRad && dynamic)
    {
        body.ApplyTorque(sign * ClimbTorque * dt, true);
    }
    if (dynamic)
    {
        // The lift follows the body's own upward direction, so tilting is what steers the
        // helicopter.
        const Vec2 up = Rotate(body.GetAngle(), {0.0f, 1.0f});
        body.ApplyForceToCenter(helicopter.thrust * ItemBodyUtils::ToB2(up), true);
    }
    SpinUp(helicopter, dt);
}

} // namespace

void HelicopterUtils::CreatePhysics(Helicopter& helicopter, PhysicsObject& object, b2World& world,
                                    PhysicsMode::Enum mode)
{
    // Cleared before the body is made, so that a failure leaves no pointers to earlier fixtures.
    helicopter.mainRotorFixture = nullptr;
    helicopter.tailFixture = nullptr;
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    const float sign = ItemBodyUtils::MirrorSign(object);
    const b2Filter& dynamic = *CollisionFilters::Dynamic;
    const ItemBodyUtils::Material cabin = {0.6f, 0.4f, 150.0f};
    const ItemBodyUtils::Material tail = {0.6f, 0.4f, 5.0f};
    ItemBodyUtils::AddFixture(*body,
                              ItemBodyUtils::Box(0.65f * s, 0.25f * s, b2Vec2(-0.4f * s * sign, 0.0f), 0.0f),
                              cabin, dynamic, 0);
    ItemBodyUtils::AddFixture(
        *body, ItemBodyUtils::Box(0.32f * s, 0.075f * s, b2Vec2(0.57f * s * sign, 0.07f * s), 0.0f), tail,
        dynamic, 0);
    // This fixture and the main rotor are remembered because TurnOn makes them sharp and
    // HandleCollision accepts hits only from them.
    helicopter.tailFixture = ItemBodyUtils::AddFixture(
        *body, ItemBodyUtils::Box(0.12f * s, 0.3f * s, b2Vec2(1.0f * s * sign, 0.1f * s), 0.0f), tail,
        dynamic, 0);
    const ItemBodyUtils::Material skids = {1.0f, 0.4f, 0.0f};
    ItemBodyUtils::AddFixture(
        *body, ItemBodyUtils::Box(0.53f * s, 0.1f * s, b2Vec2(-0.43f * s * sign, -0.35f * s), 0.0f), skids,
        dynamic, 0);
    const ItemBodyUtils::Material rotor = {0.1f, 0.4f, 0.0f};
    helicopter.mainRotorFixture = ItemBodyUtils::AddFixture(
        *body, ItemBodyUtils::Box(1.1f * s, 0.05f * s, b2Vec2(-0.36f * s * sign, 0.475f * s), 0.0f), rotor,
        dynamic, 0);
    if (mode == PhysicsMode::SetUp)
    {
        const ItemBodyUtils::Material picking = {0.2f, 0.0f, 0.0f};
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(1.2f * s, 0.5f * s), picking,
                                  *CollisionFilters::Selection, 1);
        if (helicopter.withRemote != 0)
        {
            AddRemote(object, world);
        }
    }
}

void HelicopterUtils::SetInitialState(Helicopter& helicopter, bool withRemote)
{
    helicopter.withRemote = withRemote ? 1 : 0;
}

// Needs the fixtures from CreatePhysics, which start with the plain filter; building the body
// again replaces them and their filters.
void HelicopterUtils::TurnOn(Helicopter& helicopter, PhysicsObject&)
{
    helicopter.on = 1;
    const b2Filter sharp = ItemBodyUtils::WithGroup(*CollisionFilters::Dynamic, ItemBodyUtils::SharpGroup);
    SetFilter(helicopter.mainRotorFixture, sharp);
    SetFilter(helicopter.tailFixture, sharp);
}

void HelicopterUtils::TurnOff(Helicopter& helicopter, PhysicsObject&)
{
    // The rotor speeds are left as they are, and Update brings them down step by step.
    helicopter.on = 0;
    SetFilter(helicopter.mainRotorFixture, *CollisionFilters::Dynamic);
}

void HelicopterUtils::Update(float dt, Helicopter* records, int count, PhysicsObjectCollection& collection,
                             HandleManager&, ActionQueue&)
{
    for (int i = 0; i < count; ++i)
    {
        Helicopter& helicopter = records[i];
        const PhysicsObject* object = ItemBodyUtils::GetObject(helicopter.head, collection);
        // A helicopter without a body takes the spin-down path even with its engine on.
        b2Body* body = object != nullptr ? ItemBodyUtils::GetBody(*object, 0) : nullptr;
        if (helicopter.on != 0 && body != nullptr)
        {
            Fly(helicopter, *body, ItemBodyUtils::MirrorSign(*object), dt);
        }
        else
        {
            SpinDown(helicopter, dt);
        }
    }
}

void HelicopterUtils::HandleCollision(Helicopter& helicopter, const PhysicsObject& helicopterObject,
                                      b2Fixture& fixture, const PhysicsObject& other, int otherBodyIndex,
                                      const Vec2& point, const Vec2& normal, ActionQueue& queue)
{
    if (helicopter.on == 0 || (&fixture != helicopter.mainRotorFixture && &fixture != helicopter.tailFixture))
    {
        return;
    }
    const float otherMass = PhysicsObjectUtils::GetMass(other);
    // A mass of zero would otherwise take no share of the recoil. The replacement also keeps the
    // divisor below above zero.
    const float hitMass = otherMass > 0.0f ? otherMass : MasslessWeight;
    const float ownMass = PhysicsObjectUtils::GetMass(helicopterObject);
    // Each side is pushed in proportion to the other's mass, so the lighter one gets more. With
    // masses of 30 for the helicopter and 10 for the item, the item gets 60 and the helicopter
    // -20. Against a massless item, a helicopter of 25 gives 16 and takes -64.
    const float otherShare = BladeImpact * ownMass / (hitMass + ownMass);
    const float ownShare = -BladeImpact * hitMass / (hitMass + ownMass);
    ItemActionUtils::QueuePush(queue, other.handle, point, {normal.x * otherShare, normal.y * otherShare},
                               otherBodyIndex);
    ItemActionUtils::QueuePush(queue, helicopterObject.handle, point,
                               {normal.x * ownShare, normal.y * ownShare}, 0);
    ItemActionUtils::QueueSound(queue, helicopterObject.handle, helicopterObject.position,
                                AudioId::HelicopterBladesImpact, 0.1f);
}

void HelicopterUtils::ManipulationEnded(Helicopter& helicopter, PhysicsObject& object, WorldState& world)
{
    if (helicopter.withRemote == 0)
    {
        return;
    }
    // Copied beforehand, because the reference may point at another record once the controller has
    // been added.
    const Handle helicopterHandle = helicopter.head.handle;
    const Handle controllerHandle = RadioControllerUtils::DetachCarriedRemote(object, RemoteBody, world);
    // Adding the controller moves the records behind it, the helicopter's among them.
    auto* placed = static_cast<Helicopter*>(world.handleManager.Get(helicopterHandle));
    // If no controller was made, the flag stays set and the next manipulation tries again.
    if (controllerHandle == 0 || placed == nullptr)
    {
        return;
    }
    // Written through the fresh pointer. Clearing the flag keeps a later manipulation from
    // detaching a second controller.
    placed->withRemote = 0;
    placed->controller = controllerHandle;
}

} // namespace zq
