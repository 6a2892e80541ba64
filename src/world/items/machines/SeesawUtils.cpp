/*
 * Hinges a plank to a fulcrum and plays a sound when it swings over fast enough. CreatePhysics
 * stores the hinge in the seesaw, and Update reads the joint's speed from it on each step. The
 * last direction that sounded is kept in the seesaw, so the sound depends on reversals and not on
 * speed alone. A seesaw without a joint or a physics object is skipped.
 */
#include "world/items/machines/SeesawUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/physics/HingeUtils.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>

#include <cmath>

namespace zq
{

namespace
{

const ItemBodyUtils::Material Wood = {0.9f, 0.0f, 20.0f};
// Heavy enough that the plank's load never shifts it in set-up.
const ItemBodyUtils::Material Fulcrum = {0.9f, 0.0f, 2000.0f};
const ItemBodyUtils::Material Selection = {0.2f, 0.0f, 0.0f};
const float TipLimit = 40.0f * DegToRad;
// A little pivot friction.
const float PivotFriction = 0.02f;
const float SwingVolume = 0.3f;
// Slower swings never count as a change of direction.
const float HardSwingSpeed = 2.5f;

} // namespace

void SeesawUtils::CreatePhysics(Seesaw& seesaw, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    // Cleared first, so that if a body cannot be created Update finds null and not an old joint.
    seesaw.joint = nullptr;
    const float s = object.size;
    b2Body* fulcrum = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    b2Body* plank = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (fulcrum == nullptr || plank == nullptr)
    {
        return;
    }
    // The fulcrum is a five-cornered shape with a flat top and its point down, scaled from this
    // radius; its widest level lies at the hinge.
    const float r = 0.2f * s;
    ItemBodyUtils::AddFixture(
        *fulcrum,
        ItemBodyUtils::Polygon({b2Vec2(r, 0.0f), b2Vec2(0.4f * r, 0.55f * r), b2Vec2(-0.4f * r, 0.55f * r),
                                b2Vec2(-r, 0.0f), b2Vec2(0.0f, -r)}),
        Fulcrum, *CollisionFilters::Dynamic, 1);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*fulcrum, ItemBodyUtils::Box(s, 0.3f * s), Selection,
                                  *CollisionFilters::Selection, 1);
    }
    // The plank's shape is centred slightly above its body's origin, where the hinge holds it.
    ItemBodyUtils::AddFixture(*plank, ItemBodyUtils::Box(0.98f * s, 0.05f * s, b2Vec2(0.0f, 0.024f), 0.0f),
                              Wood, *CollisionFilters::Dynamic, 1);

    seesaw.joint = HingeUtils::CreateHinge(world, *fulcrum, *plank, ItemBodyUtils::ToB2(object.position),
                                           -TipLimit, TipLimit, PivotFriction);
}

void SeesawUtils::Update(float, Seesaw* records, int count, PhysicsObjectCollection& collection,
                         ActionQueue& queue)
{
    for (int i = 0; i < count; ++i)
    {
        Seesaw& seesaw = records[i];
        const PhysicsObject* object = ItemBodyUtils::GetObject(seesaw.head, collection);
        if (seesaw.joint == nullptr || object == nullptr)
        {
            continue;
        }
        const float speed = static_cast<const b2RevoluteJoint*>(seesaw.joint)->GetJointSpeed();
        const int32_t direction = speed >= 0.0f ? 1 : -1;
        // The direction is stored only for hard swings. After a swing at 3, a slow return at -1
        // changes nothing and another swing at 3 stays silent, while one at -3 sounds. The
        // starting value 0 matches neither direction, so the first hard swing always sounds.
        if (direction != seesaw.lastSwingDirection && std::fabs(speed) > HardSwingSpeed)
        {
            seesaw.lastSwingDirection = direction;
            ItemActionUtils::QueueSound(queue, seesaw.head.handle, object->position, AudioId::SeesawMove,
                                        SwingVolume);
        }
    }
}

} // namespace zq
