/*
 * Keeps balloons afloat and takes popped ones out of the world. Update walks the records: an
 * intact balloon gets one force for the step, worked out from its speed, its height and the mass
 * at the far end of its rope. Pop sets the flag and the timer and queues a sound and a push. The
 * next Update then removes attachments and bodies, counts the timer down and at last queues the
 * item's removal. This split matters because Box2D does not allow bodies to be destroyed while it
 * is stepping, which is when Pop runs.
 */
#include "world/items/objects/BalloonUtils.h"

#include "world/base/tweaks/TweakRegistry.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/ItemType.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>

namespace zq
{

// With these values drag is 1600 at speed 2; at speed 4 it would be 6400 and is held at MaxDrag,
// 5000.
float BalloonUtils::Drag = 400.0f;
float BalloonUtils::MaxDrag = 5000.0f;
// Share of the load's lift that fades with height. Within the tweak's range of 0 to 1 the load
// term cannot turn negative.
float BalloonUtils::HeightFactor = 0.2f;
// Multiplies the log of the hanging mass in Lift; AirDrag does not use it.
float BalloonUtils::Drag2 = 3.2f;
float BalloonUtils::Buoyancy = 350.0f;

namespace
{

const float PopTime = 0.15f;
const float PopPushRadius = 0.5f;
const float PopPushStrength = 25.0f;
// Above this height the lift stops growing with the load.
const float LiftHeight = 3.0f;

const ItemBodyUtils::Material Skin = {0.2f, 0.3f, 0.01f};

// Squaring loses the direction of travel, so the sign is put back here and the caller subtracts
// the result from the force.
float AirDrag(float speed)
{
    const float drag = std::min(BalloonUtils::Drag * speed * speed, BalloonUtils::MaxDrag);
    return speed < 0.0f ? -drag : drag;
}

// The mass at the far end of the rope the balloon is tied to; 0 when it holds no rope or the rope
// holds nothing.
float HangingMass(const PhysicsObject& balloon, const PhysicsObjectCollection& collection)
{
    if (balloon.attachmentCount < 1)
    {
        return 0.0f;
    }
    // Only the balloon's first attachment counts as its tie. The partner index is checked against
    // the collection before it is used.
    const AttachmentPoint& tie = balloon.attachments[0];
    if (tie.state != AttachmentPoint::StateAttached || tie.partnerObject < 0 ||
        tie.partnerObject >= collection.count)
    {
        return 0.0f;
    }
    const PhysicsObject& rope = collection.objects[tie.partnerObject];
    if (rope.type != ItemType::Rope || rope.attachmentCount < PhysicsObject::MaxAttachments)
    {
        return 0.0f;
    }
    // The balloon holds one end of the rope, so the load is at the other: partner point 1 means
    // end 0, any other value means end 1.
    const AttachmentPoint& farEnd = rope.attachments[tie.partnerPoint == 1 ? 0 : 1];
    if (farEnd.state != AttachmentPoint::StateAttached || farEnd.partnerObject < 0 ||
        farEnd.partnerObject >= collection.count)
    {
        return 0.0f;
    }
    return PhysicsObjectUtils::GetMass(collection.objects[farEnd.partnerObject]);
}

// Popped balloons lose their bodies at once and leave the world when the pop has been shown.
void UpdatePopped(Balloon& balloon, PhysicsObject& object, PhysicsObjectCollection& collection,
                  HandleManager& handles, float dt, ActionQueue& queue)
{
    // True only on the first update after the pop. Attachments go before the bodies, because Box2D
    // deletes a body's joints together with the body.
    if (object.bodyCount > 0)
    {
        AttachmentUtils::RemoveAllAttachments(object, collection, handles);
        PhysicsObjectUtils::DestroyPhysics(object);
        object.stateFlags = static_cast<uint8_t>(object.stateFlags | PhysicsObject::StateBroken);
    }
    balloon.popTimer -= dt;
    // The timer is now negative, and Update skips popped balloons with a negative timer, so the
    // removal is queued once. From 0.15 with steps of 0.04, that is the fourth update.
    if (balloon.popTimer < 0.0f)
    {
        ItemActionUtils::QueueRemove(queue, balloon.head.handle);
    }
}

void Lift(const PhysicsObject& object, const PhysicsObjectCollection& collection, float dt)
{
    b2Body* body = ItemBodyUtils::GetBody(object, 0);
    if (body == nullptr || body->GetType() != b2_dynamicBody)
    {
        return;
    }
    const b2Vec2 velocity = body->GetLinearVelocity();
    const float load = HangingMass(object, collection);
    // 1 at y = 0 or below, 0 at y = 3 or above. With a load of mass 1 the log is 1, so the lift
    // falls from 350 * 4.2 = 1470 at the bottom to 350 * 3.56 = 1246 at the top. With no load it
    // is 350 at any height.
    const float height = std::clamp((LiftHeight - object.position.y) / LiftHeight, 0.0f, 1.0f);
    const float lift =
        BalloonUtils::Buoyancy *
        (1.0f + BalloonUtils::Drag2 * std::log2(1.0f + load) *
                    ((1.0f - BalloonUtils::HeightFactor) + BalloonUtils::HeightFactor * height));
    // The sum is scaled by dt, so the tuning values are not the force Box2D receives: a resting
    // balloon without load gets 7 upwards at a dt of 0.02.
    const b2Vec2 force = dt * b2Vec2(-AirDrag(velocity.x), lift - AirDrag(velocity.y));
    // The balloon pulls from above its centre, so that it floats upright.
    const Vec2 offset = Rotate(object.angle, {0.0f, 0.8f * object.size});
    body->ApplyForce(force, body->GetPosition() + ItemBodyUtils::ToB2(offset), true);
}

} // namespace

void BalloonUtils::CreatePhysics(PhysicsObject& object, b2World& world)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    const b2Filter filter = ItemBodyUtils::Pickable(*CollisionFilters::Dynamic);
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(object.size, b2Vec2(0.0f, 0.0f)), Skin, filter, 1);
    const b2PolygonShape knot =
        ItemBodyUtils::Polygon({b2Vec2(0.0f, -0.25f), b2Vec2(0.1f, -0.1f), b2Vec2(-0.1f, -0.1f)});
    ItemBodyUtils::AddFixture(*body, knot, Skin, filter, 1);
    // Set after the fixtures, since Box2D works out a body's mass anew when a fixture with density
    // is added.
    ItemBodyUtils::SetMass(*body, 0.1f, b2Vec2(0.0f, 0.0f), 0.01f);
}

void BalloonUtils::Update(float dt, Balloon* records, int count, PhysicsObjectCollection& collection,
                          HandleManager& handles, ActionQueue& queue)
{
    for (int i = 0; i < count; ++i)
    {
        Balloon& balloon = records[i];
        PhysicsObject* object = ItemBodyUtils::GetObject(balloon.head, collection);
        if (object == nullptr)
        {
            continue;
        }
        if (balloon.popped == 0)
        {
            Lift(*object, collection, dt);
        }
        else if (balloon.popTimer >= 0.0f)
        {
            UpdatePopped(balloon, *object, collection, handles, dt, queue);
        }
    }
}

void BalloonUtils::Pop(Balloon& balloon, const PhysicsObject& object, ActionQueue& queue)
{
    balloon.popTimer = PopTime;
    balloon.popped = 1;
    ItemActionUtils::QueueSound(queue, 0, object.position, AudioId::BalloonPop, 1.0f);
    ItemActionUtils::QueuePushInRadius(queue, object.position, PopPushRadius, PopPushStrength);
}

void BalloonUtils::RegisterTweaks(TweakRegistry& registry)
{
    // The buoyancy key is spelled as developers' console scripts know it.
    registry.Add(Tweak(&Buoyancy, "balloon/buuyancy", "Buoyancy", 100.0f, 2000.0f, Tweak::ReadWrite));
    registry.Add(Tweak(&HeightFactor, "balloon/heightfactor", "Height factor", 0.0f, 1.0f, Tweak::ReadWrite));
    registry.Add(Tweak(&Drag, "balloon/drag", "Drag", 100.0f, 2000.0f, Tweak::ReadWrite));
    registry.Add(Tweak(&Drag2, "balloon/drag2", "Drag 2", 0.0f, 200.0f, Tweak::ReadWrite));
    registry.Add(Tweak(&MaxDrag, "balloon/maxdrag", "Max drag", 1000.0f, 10000.0f, Tweak::ReadWrite));
}

} // namespace zq
