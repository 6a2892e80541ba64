/*
 * Builds a spring from a coil and two plates, and on each simulation step decides how stiff it
 * should be. CreatePhysics makes the coil first and then the plates, and the later code finds them
 * by that order. The plates are joined only in the simulation, and a spring without that joint is
 * left alone. The frequency in the record doubles as state: near the minimum the spring is ready
 * to kick, above it the spring has kicked and waits to regain its rest length. The coil hangs on
 * no joint, so each update moves and resizes it to follow the plates.
 */
#include "world/items/machines/SpringUtils.h"

#include "world/base/tweaks/TweakRegistry.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/physics/JointUtils.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>

namespace zq
{

float SpringUtils::MinFrequency = 12.0f;
float SpringUtils::MaxFrequency = 90.0f;
float SpringUtils::CompressedDamping = 0.1f;
float SpringUtils::NormalDamping = 0.1f;

namespace
{

// Indices into the object's bodies; they must match the order in which CreatePhysics makes them.
const int CoilBody = 0;
const int LowerPlate = 1;
const int UpperPlate = 2;
const int OuterTag = 1;
// The coil's inner part, which the plates never collide with.
const int InnerTag = 2;

// A spring that fell out of the room rebounds silently.
const float SilentBelow = -1.0f;
// Compression that counts as a load, and plate speed that counts as a rebound.
const float LoadedCompression = 0.01f;
const float ReboundSpeed = 0.0001f;
// A spring is stiffened once its frequency is this far above the rest frequency.
const float StiffenedMargin = 0.1f;
const float PlateGap = 0.007f;
// UpdateSpring takes twice this, 0.06, off the plates' distance to size the coil, so the two
// numbers belong together.
const float PlateHalfThickness = 0.03f;

const ItemBodyUtils::Material Coil = {1.0f, 0.0f, 0.5f};
const ItemBodyUtils::Material Plate = {0.6f, 0.0f, 10.0f};
const ItemBodyUtils::Material Picking = {0.2f, 0.0f, 0.0f};

void AddPlate(PhysicsObject& object, b2World& world, const b2Vec2& position)
{
    if (b2Body* plate = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, position, object.angle))
    {
        ItemBodyUtils::AddFixture(*plate, ItemBodyUtils::Box(0.9f * object.size, PlateHalfThickness), Plate,
                                  *CollisionFilters::Dynamic, OuterTag);
    }
}

void JoinPlates(Spring& spring, const PhysicsObject& object, b2World& world)
{
    b2Body& lower = *object.bodies[LowerPlate];
    b2Body& upper = *object.bodies[UpperPlate];
    const b2Rot rotation(object.angle);
    b2PrismaticJointDef slide;
    // The pose at this moment becomes translation zero, so the limits below count from the
    // distance at which the plates were built.
    slide.Initialize(&lower, &upper, lower.GetWorldCenter(), b2Mul(rotation, b2Vec2(0.0f, 1.0f)));
    slide.enableLimit = true;
    slide.lowerTranslation = -SpringUtils::Travel;
    slide.upperTranslation = SpringUtils::Travel;
    slide.enableMotor = false;
    // Box2D drops the contacts between two bodies if a joint between them has this off, and the
    // plates must still be able to hit each other.
    slide.collideConnected = true;
    world.CreateJoint(&slide);

    // The plates were placed size - PlateGap either side of the item, so a size of 0.25 gives a
    // rest length of 0.486.
    const float restLength = b2Distance(lower.GetWorldCenter(), upper.GetWorldCenter());
    JointUtils::CreateSoftDistanceJoint(world, lower, upper, lower.GetLocalCenter(), upper.GetLocalCenter(),
                                        restLength, SpringUtils::MinFrequency, SpringUtils::NormalDamping,
                                        true);
    spring.frequency = SpringUtils::MinFrequency;
}

// The plates' distance joint, the most recent joint of the lower plate.
b2DistanceJoint* FindPlateJoint(const PhysicsObject& object)
{
    // The slide sits in the same list, so the joint's type has to be checked as well as the body
    // at its other end.
    for (b2JointEdge* edge = object.bodies[LowerPlate]->GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (edge->joint->GetType() == e_distanceJoint && edge->other == object.bodies[UpperPlate])
        {
            return static_cast<b2DistanceJoint*>(edge->joint);
        }
    }
    return nullptr;
}

// Changes the joint and the record together; UpdateSpring judges from the record whether the
// spring has already kicked.
void Tune(Spring& spring, b2DistanceJoint& joint, float frequency, float dampingRatio)
{
    JointUtils::SetSoftDistanceSpring(joint, frequency, dampingRatio);
    spring.frequency = frequency;
}

// One body below the limit is enough, be it the coil or a plate.
bool IsBelowRoom(const PhysicsObject& object)
{
    for (int i = 0; i < object.bodyCount; ++i)
    {
        if (object.bodies[i]->GetPosition().y < SilentBelow)
        {
            return true;
        }
    }
    return false;
}

void UpdateSpring(Spring& spring, PhysicsObject& object, ActionQueue& queue)
{
    b2DistanceJoint* joint = FindPlateJoint(object);
    if (joint == nullptr)
    {
        return;
    }
    const b2Body& lower = *object.bodies[LowerPlate];
    const b2Body& upper = *object.bodies[UpperPlate];
    const b2Vec2 gap = upper.GetPosition() - lower.GetPosition();
    const float length = gap.Length();
    const float restLength = joint->GetLength();
    // Positive while the plates move apart. The gap is not normalised, so this is the separating
    // speed times the distance.
    const bool rebounding = b2Dot(upper.GetLinearVelocity() - lower.GetLinearVelocity(), gap) > ReboundSpeed;
    // The frequency test allows one kick per compression. Even the smallest load, 0.01 of 0.16,
    // tunes the spring to about 16.9 Hz with the default values, well past the 12.1 Hz limit, so
    // the following steps neither retune it nor repeat the sound.
    if (length < restLength - LoadedCompression && rebounding &&
        spring.frequency < SpringUtils::MinFrequency + StiffenedMargin)
    {
        // This comes to (restLength - length) / Travel: 0 at rest, 1 when pressed by the full
        // Travel. Pressed by 0.04 it is 0.25, which gives 12 + 0.25 * 78 = 31.5 Hz and a volume of
        // 0.5; from half compression on, the sound is at full volume.
        const float compression = 1.0f - (length - (restLength - SpringUtils::Travel)) / SpringUtils::Travel;
        Tune(spring, *joint,
             SpringUtils::MinFrequency +
                 compression * (SpringUtils::MaxFrequency - SpringUtils::MinFrequency),
             SpringUtils::CompressedDamping);
        if (!IsBelowRoom(object))
        {
            ItemActionUtils::QueueSound(queue, spring.head.handle, object.position, AudioId::Spring,
                                        std::min(2.0f * compression, 1.0f));
        }
    }
    else if (length >= restLength)
    {
        // At rest length or beyond, the spring turns soft and may kick again. While it is still
        // shorter and has kicked, neither branch runs and the stiff tuning stays.
        Tune(spring, *joint, SpringUtils::MinFrequency, SpringUtils::NormalDamping);
    }

    // The coil fills the gap between the plates.
    b2Body& coil = *object.bodies[CoilBody];
    // Box2D puts the newest fixture at the head of the list, which in the simulation is the inner
    // box. A fixture added after it in CreatePhysics would be resized in its place.
    if (b2Fixture* inner = coil.GetFixtureList())
    {
        static_cast<b2PolygonShape*>(inner->GetShape())
            ->SetAsBox(0.6f * object.size, (length - 0.06f) / 2.0f);
    }
    // Must follow the resizing, because SetTransform also refreshes the fixtures' bounds for
    // collision detection. The slide keeps the plates parallel, so the angle of either would do.
    coil.SetTransform(0.5f * (lower.GetPosition() + upper.GetPosition()), lower.GetAngle());
}

} // namespace

// In the simulation the coil is kinematic, so neither gravity nor the plates push it away from
// where UpdateSpring puts it.
void SpringUtils::CreatePhysics(Spring& spring, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    const bool simulation = mode == PhysicsMode::Simulation;
    const float s = object.size;
    b2Body* coil = ItemBodyUtils::CreateBody(object, world, simulation ? b2_kinematicBody : b2_dynamicBody);
    if (coil == nullptr)
    {
        return;
    }
    ItemBodyUtils::AddFixture(*coil, ItemBodyUtils::Box(0.6f * s, 0.001f), Coil,
                              ItemBodyUtils::Pickable(*CollisionFilters::Dynamic), OuterTag);
    ItemBodyUtils::AddFixture(*coil, ItemBodyUtils::Box(0.6f * s, 0.5f * s), Coil, *CollisionFilters::Dynamic,
                              InnerTag);
    if (!simulation)
    {
        ItemBodyUtils::AddFixture(*coil, ItemBodyUtils::Box(0.8f * s, 1.3f * s), Picking,
                                  *CollisionFilters::Selection, OuterTag);
    }
    const b2Vec2 position = ItemBodyUtils::ToB2(object.position);
    const b2Vec2 offset = b2Mul(b2Rot(object.angle), b2Vec2(0.0f, s - PlateGap));
    AddPlate(object, world, position - offset);
    AddPlate(object, world, position + offset);
    // With a body missing, the plate indices would not hold, so the plates stay unjoined.
    if (simulation && object.bodyCount > UpperPlate)
    {
        JoinPlates(spring, object, world);
    }
}

void SpringUtils::Update(float, Spring* first, int count, PhysicsObjectCollection& collection,
                         ActionQueue& queue)
{
    for (int i = 0; i < count; ++i)
    {
        PhysicsObject* object = ItemBodyUtils::GetObject(first[i].head, collection);
        if (object != nullptr && object->bodyCount > UpperPlate)
        {
            UpdateSpring(first[i], *object, queue);
        }
    }
}

// The registry gets the addresses of the static values, so a change applies to all springs, from
// the next time each is tuned.
void SpringUtils::RegisterTweaks(TweakRegistry& registry)
{
    registry.Add(Tweak(&MinFrequency, "spring/minfreq", "Min freq", 1.0f, 1000.0f, Tweak::ReadWrite));
    registry.Add(Tweak(&MaxFrequency, "spring/maxfreq", "Max freq", 1.0f, 1000.0f, Tweak::ReadWrite));
    registry.Add(
        Tweak(&NormalDamping, "spring/normaldamping", "Normal damping", 0.0f, 1.0f, Tweak::ReadWrite));
    registry.Add(Tweak(&CompressedDamping, "spring/compresseddamping", "Compressed damping", 0.0f, 1.0f,
                       Tweak::ReadWrite));
}

} // namespace zq
