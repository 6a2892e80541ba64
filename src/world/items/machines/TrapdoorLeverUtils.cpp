/*
 * Builds a lever as a hinged stick on a base and watches the hinge during the simulation. The
 * joint pointer links the two halves: creation stores it, and the update reads speed and angle
 * from it, skipping a lever that has none. A throw ends in the linked trapdoor, found through its
 * handle and then its physics object, whose leaves are released by TrapdoorUtils. The flags in the
 * record make the click and the unlocking happen at most once each until something resets them.
 */
#include "world/items/machines/TrapdoorLeverUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/ItemType.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/machines/Trapdoor.h"
#include "world/items/machines/TrapdoorUtils.h"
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

const ItemBodyUtils::Material Lever = {0.7f, 0.4f, 8.0f};
const ItemBodyUtils::Material Selection = {0.2f, 0.0f, 0.0f};
// 36 degrees either way; the unlocking angle of 18 degrees lies halfway, so the stick passes it
// before it reaches its stop.
const float ThrowLimit = Pi / 5.0f;
// Thrown beyond this angle either way, the lever unlocks its trapdoor.
const float UnlockAngle = Pi / 10.0f;
// Only a fast throw clicks.
const float ClickSpeed = 5.0f;
// Holds the stick where the player leaves it.
const float HingeFriction = 0.2f;
const float ClickVolume = 0.5f;

// The handle's type is checked before the cast, so an unlinked lever or a handle of another type
// does nothing. A trapdoor that no longer exists, or has no physics object, is passed over in
// silence.
void Unlock(const TrapdoorLever& lever, const PhysicsObjectCollection& collection,
            const HandleManager& handles, ActionQueue& queue)
{
    if (ItemType::FromHandle(lever.trapdoor) != ItemType::Trapdoor)
    {
        return;
    }
    const auto* trapdoor = static_cast<const Trapdoor*>(handles.Get(lever.trapdoor));
    const PhysicsObject* object =
        trapdoor != nullptr ? ItemBodyUtils::GetObject(trapdoor->head, collection) : nullptr;
    if (object != nullptr)
    {
        TrapdoorUtils::Unlock(*trapdoor, *object, queue);
    }
}

} // namespace

void TrapdoorLeverUtils::CreatePhysics(TrapdoorLever& lever, PhysicsObject& object, b2World& world,
                                       PhysicsMode::Enum mode)
{
    // Cleared first, so that a failure below leaves no joint from an earlier world for Update to
    // read.
    lever.joint = nullptr;
    b2Body* base = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    b2Body* stick = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (base == nullptr || stick == nullptr)
    {
        return;
    }
    ItemBodyUtils::AddFixture(*base, ItemBodyUtils::Box(0.08f, 0.04f), Lever, *CollisionFilters::Dynamic, 0);
    if (mode == PhysicsMode::SetUp)
    {
        const float s = object.size;
        ItemBodyUtils::AddFixture(
            *base,
            ItemBodyUtils::Box(ItemBodyUtils::MinSelectionRadius, 1.2f * s, b2Vec2(0.0f, 0.85f * s), 0.0f),
            Selection, *CollisionFilters::Selection, 1);
    }
    // The box is centred 0.14 above the hinge with a half height of 0.14, so the stick turns about
    // its lower end.
    ItemBodyUtils::AddFixture(*stick, ItemBodyUtils::Box(0.02f, 0.14f, b2Vec2(0.0f, 0.14f), 0.0f), Lever,
                              *CollisionFilters::Dynamic, 0);

    lever.joint = HingeUtils::CreateHinge(world, *base, *stick, ItemBodyUtils::ToB2(object.position),
                                          -ThrowLimit, ThrowLimit, HingeFriction);
}

void TrapdoorLeverUtils::Update(float, TrapdoorLever* records, int count, PhysicsObjectCollection& collection,
                                const HandleManager& handles, ActionQueue& queue)
{
    for (int i = 0; i < count; ++i)
    {
        TrapdoorLever& lever = records[i];
        const PhysicsObject* object = ItemBodyUtils::GetObject(lever.head, collection);
        // Once thrown, a lever is not looked at again, so it cannot click afterwards either.
        if (lever.thrown != 0 || lever.joint == nullptr || object == nullptr)
        {
            continue;
        }
        const auto* hinge = static_cast<const b2RevoluteJoint*>(lever.joint);
        // Tested before the angle, so a fast throw that passes the unlocking angle in this same
        // step still clicks. A slow one unlocks without a click.
        if (lever.clicked == 0 && std::fabs(hinge->GetJointSpeed()) > ClickSpeed)
        {
            lever.clicked = 1;
            ItemActionUtils::QueueSound(queue, lever.head.handle, object->position, AudioId::TrapdoorLever,
                                        ClickVolume);
        }
        if (std::fabs(hinge->GetJointAngle()) > UnlockAngle)
        {
            Unlock(lever, collection, handles, queue);
            // Set even when Unlock found no trapdoor, so the search is not repeated on each step.
            lever.thrown = 1;
        }
    }
}

} // namespace zq
