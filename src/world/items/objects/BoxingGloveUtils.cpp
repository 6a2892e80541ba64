/*
 * Builds and drives a glove that shoots out of a frame when its trigger is knocked. CreatePhysics
 * makes the frame, then the glove, and in simulation a slide whose motor holds the glove still.
 * HandleCollision switches the motor off and sets the punching state; from then on Update pushes
 * the glove with a spring force and stretches the arm's shape to follow it. Retract changes the
 * state so that Update uses the weaker spring. The state in the record links these calls, and
 * armed gloves are skipped by Update.
 */
#include "world/items/objects/BoxingGloveUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

const int32_t StateArmed = 0;
const int32_t StatePunching = 1;
const int32_t StateRetracting = 2;
// Body indices follow the order of creation, so CreatePhysics has to add the frame before the
// glove.
const int FrameBody = 0;
const int GloveBody = 1;
// Box2D never lets fixtures with the same negative group collide. The trigger has a group of its
// own, apart from the other frame parts.
const int16 TriggerGroup = -4;
// The glove's own parts never touch each other.
const int16 OwnPartsGroup = -5;
// The knock on the trigger, as momentum, that releases the glove.
const float TriggerMomentum = 0.2f;
const float HitSpeed = 3.0f;
// The drawn spring's extension when armed and when released.
const float SpringArmed = 36.0f;
const float SpringReleased = 8.0f;
const float SpringReleaseTime = 0.06f;
// How far the spring is anchored behind the frame, and the arm's folding geometry.
const float PostOffset = 0.2f;
const float ArmSegment = 0.14865f;
const float ArmReach = 0.2973f;

const ItemBodyUtils::Material Frame = {0.6f, 0.0f, 0.0f};
const ItemBodyUtils::Material Leather = {0.7f, 0.3f, 0.01f};

// A linear spring measured from the anchor behind the frame. The constant is negative, so a spring
// shorter than its rest length pushes outwards and a longer one pulls back.
struct Spring
{
    float constant;
    float restLength;
};

// At the start the glove is about 0.48 from the anchor, so the push is (0.48 - 0.75) * -5850, or
// about 1580 outwards.
const Spring PunchSpring = {-5850.0f, 0.75f};
// Rests nearer the frame with a fifth of the stiffness: at length 0.75 the pull is 0.15 * -1170 =
// -175.5, back towards the frame.
const Spring RetractSpring = {-1170.0f, 0.6f};

b2Filter FrameFilter(int16 group)
{
    return ItemBodyUtils::WithGroup(ItemBodyUtils::Pickable(*CollisionFilters::Static), group);
}

// The lazy-tongs arm follows the glove: its last fixture is reshaped to span from the frame to the glove.
void ApplyArmRule(BoxingGlove& glove, const PhysicsObject& object)
{
    b2Body* frame = ItemBodyUtils::GetBody(object, FrameBody);
    const b2Body* gloveBody = ItemBodyUtils::GetBody(object, GloveBody);
    if (frame == nullptr || gloveBody == nullptr)
    {
        return;
    }
    // Both positions are body origins, so this is the distance from frame to glove, without the
    // anchor's offset that Drive adds.
    const float length = (gloveBody->GetPosition() - frame->GetPosition()).Length();
    // The clamp keeps asin within its domain when the glove flies far out. At length 0.28 the fold
    // is about 0.36 and the half height about 0.139; at 0.55 they are about 0.73 and 0.102, so the
    // arm flattens as it extends.
    const float fold = std::clamp(0.4f * (length - 0.01f) / ArmReach, -1.0f, 1.0f);
    glove.armAngle = std::asin(fold);
    // Box2D keeps the most recently added fixture first.
    b2Fixture* arm = frame->GetFixtureList();
    // The cast below is valid only for a polygon; the trigger, for one, is a circle.
    if (arm == nullptr || arm->GetType() != b2Shape::e_polygon)
    {
        return;
    }
    const float sign = ItemBodyUtils::MirrorSign(object);
    const float halfHeight = ArmSegment * std::cos(glove.armAngle);
    auto* shape = static_cast<b2PolygonShape*>(arm->GetShape());
    // The box runs from PostOffset behind the frame to length - PostOffset in front of it, and its
    // lower edge stays at -0.14 whatever the fold. SetTransform must not be called during a
    // physics step, so neither may this function.
    shape->SetAsBox(0.5f * length, halfHeight,
                    b2Vec2((0.5f * length - PostOffset) * sign, halfHeight - 0.14f), 0.0f);
    // Refreshes the reshaped fixture's bounds in the broad phase, also on a static frame.
    frame->SetTransform(frame->GetPosition(), frame->GetAngle());
}

void AddFrame(BoxingGlove& glove, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* frame = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    if (frame == nullptr)
    {
        return;
    }
    const float sign = ItemBodyUtils::MirrorSign(object);
    // The circle's centre lies just above the top of the post below it, so the trigger sticks out
    // by 0.06 and can be knocked from above.
    glove.triggerFixture = ItemBodyUtils::AddFixture(
        *frame, ItemBodyUtils::Circle(0.05f, b2Vec2(-PostOffset * sign, 0.2281299f)), Frame,
        FrameFilter(TriggerGroup), 1);
    ItemBodyUtils::AddFixture(
        *frame, ItemBodyUtils::Box(0.0499512f, 0.2081299f, b2Vec2(-PostOffset * sign, 0.01f), 0.0f), Frame,
        FrameFilter(OwnPartsGroup), 1);
    // In simulation this is the frame's last fixture and therefore the one ApplyArmRule reshapes.
    // A fixture added after it would be reshaped instead.
    ItemBodyUtils::AddFixture(*frame, ItemBodyUtils::Box(0.1f, 0.1f), Frame, FrameFilter(OwnPartsGroup), 1);
    if (mode == PhysicsMode::SetUp)
    {
        const ItemBodyUtils::Material plate = {0.2f, 0.0f, 50.0f};
        ItemBodyUtils::AddFixture(*frame, ItemBodyUtils::Box(0.18f, 0.18f, b2Vec2(-0.06f * sign, 0.0f), 0.0f),
                                  plate, *CollisionFilters::Topping, 0);
        // In set-up this box comes last, so the picking area is what ApplyArmRule stretches to the
        // glove.
        ItemBodyUtils::AddFixture(
            *frame, ItemBodyUtils::Box(0.083252f, 0.2497559f, b2Vec2(-PostOffset * sign, 0.05f), 0.0f), Frame,
            *CollisionFilters::Selection, 1);
    }
}

void AddGlove(PhysicsObject& object, b2World& world)
{
    const float sign = ItemBodyUtils::MirrorSign(object);
    // Starts 0.28 in front of the frame, on the side given by the mirror sign, and turned with the
    // object.
    const Vec2 offset = Rotate(object.angle, {0.28f * sign, 0.01f});
    b2Body* body = ItemBodyUtils::CreateBody(
        object, world, b2_dynamicBody,
        ItemBodyUtils::ToB2({object.position.x + offset.x, object.position.y + offset.y}), object.angle);
    if (body == nullptr)
    {
        return;
    }
    const b2Filter filter = ItemBodyUtils::Pickable(*CollisionFilters::Dynamic);
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(0.1f, b2Vec2(0.0f, 0.0f)), Leather, filter, 1);
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(0.06f, 0.05f, b2Vec2(-0.13f * sign, 0.0f), 0.0f),
                              Leather, ItemBodyUtils::WithGroup(filter, OwnPartsGroup), 1);
    ItemBodyUtils::SetMass(*body, 10.0f, b2Vec2(0.0f, 0.0f), 0.01f);
}

// The slide holds the glove with its motor until the trigger releases it.
void AddSlide(BoxingGlove& glove, const PhysicsObject& object, b2World& world)
{
    b2Body* frame = ItemBodyUtils::GetBody(object, FrameBody);
    b2Body* gloveBody = ItemBodyUtils::GetBody(object, GloveBody);
    if (frame == nullptr || gloveBody == nullptr)
    {
        return;
    }
    const float sign = ItemBodyUtils::MirrorSign(object);
    b2PrismaticJointDef def;
    // The axis points forwards and slightly down in the object's frame. Initialize takes world
    // coordinates, so both bodies must already be in place.
    def.Initialize(frame, gloveBody, frame->GetWorldCenter(),
                   ItemBodyUtils::ToB2(Rotate(object.angle, {sign, -0.15f})));
    def.enableLimit = false;
    def.enableMotor = true;
    // A motor with speed 0 acts as a brake of up to 10000 force. There is no limit on the travel,
    // so after release the springs alone set how far the glove goes.
    def.motorSpeed = 0.0f;
    def.maxMotorForce = 10000.0f;
    glove.joint = world.CreateJoint(&def);
}

void Drive(BoxingGlove& glove, const PhysicsObject& object)
{
    const b2Body* frame = ItemBodyUtils::GetBody(object, FrameBody);
    b2Body* gloveBody = ItemBodyUtils::GetBody(object, GloveBody);
    if (frame == nullptr || gloveBody == nullptr)
    {
        return;
    }
    const Vec2 anchor = Rotate(object.angle, {-PostOffset * object.mirrorX, 0.0f});
    const b2Vec2 extension = gloveBody->GetPosition() - frame->GetPosition() - ItemBodyUtils::ToB2(anchor);
    const float length = extension.Length();
    // A glove exactly on the anchor has no direction, so a fixed one avoids a division by zero.
    const b2Vec2 direction = length > Epsilon ? (1.0f / length) * extension : b2Vec2(1.0f, 0.0f);
    const Spring& spring = glove.state == StatePunching ? PunchSpring : RetractSpring;
    const float pull = (length - spring.restLength) * spring.constant;
    // The spring is damped by the glove's own speed.
    const b2Vec2 velocity = gloveBody->GetLinearVelocity();
    if (gloveBody->GetType() == b2_dynamicBody)
    {
        // The damping opposes the whole velocity: at speed 10 it is a force of 400 against the
        // motion.
        gloveBody->ApplyForceToCenter(pull * direction - 40.0f * velocity, true);
    }
}

} // namespace

void BoxingGloveUtils::CreatePhysics(BoxingGlove& glove, PhysicsObject& object, b2World& world,
                                     PhysicsMode::Enum mode)
{
    // Cleared first, because set-up makes no slide and AddFrame may return before it has made a
    // trigger; later code tests both for null.
    glove.joint = nullptr;
    glove.triggerFixture = nullptr;
    AddFrame(glove, object, world, mode);
    AddGlove(object, world);
    if (mode == PhysicsMode::Simulation)
    {
        AddSlide(glove, object, world);
    }
    // Runs after all fixtures exist, so that the arm fits the glove before the first update;
    // Update leaves an armed glove's arm alone.
    ApplyArmRule(glove, object);
}

void BoxingGloveUtils::Update(float dt, BoxingGlove* records, int count, PhysicsObjectCollection& collection)
{
    for (int i = 0; i < count; ++i)
    {
        BoxingGlove& glove = records[i];
        const PhysicsObject* object = ItemBodyUtils::GetObject(glove.head, collection);
        if (glove.state == StateArmed || object == nullptr)
        {
            continue;
        }
        glove.spring.Update(dt);
        // The force acts in the next physics step, so the arm below is fitted to where the glove
        // is now.
        Drive(glove, *object);
        ApplyArmRule(glove, *object);
    }
}

void BoxingGloveUtils::HandleCollision(BoxingGlove& glove, const PhysicsObject& gloveObject,
                                       const PhysicsObject& other, int otherBodyIndex, float approachSpeed,
                                       ActionQueue& queue)
{
    // Approach speed times mass must reach 0.2, so a body of mass 0.5 needs a speed of about 0.4.
    // Box2D gives static bodies a mass of 0, so they cannot set the glove off.
    const b2Body* otherBody = ItemBodyUtils::GetBody(other, otherBodyIndex);
    if (glove.state != StateArmed || otherBody == nullptr ||
        std::fabs(approachSpeed * otherBody->GetMass()) < TriggerMomentum)
    {
        return;
    }
    glove.state = StatePunching;
    // Only flags change inside the step: the motor lets go, and the trigger stops colliding.
    if (glove.joint != nullptr)
    {
        // The joint itself stays, which keeps the glove on its line while the spring drives it.
        static_cast<b2PrismaticJoint*>(glove.joint)->EnableMotor(false);
    }
    if (glove.triggerFixture != nullptr)
    {
        glove.triggerFixture->SetFilterData(*CollisionFilters::NonCollidable);
    }
    glove.spring.Start(SpringArmed, SpringReleased, SpringReleaseTime);
    ItemActionUtils::QueueSound(queue, 0, gloveObject.position, AudioId::BoxingGloveTriggered, 0.4f);
}

void BoxingGloveUtils::HandleCollisionSounds(const BoxingGlove& glove, const PhysicsObject& object,
                                             int bodyIndex, float approachSpeed, ActionQueue& queue)
{
    // Sounds only for the glove body, while punching, and when the glove itself is fast; something
    // quick that hits a slow glove stays silent here.
    const b2Body* gloveBody = ItemBodyUtils::GetBody(object, GloveBody);
    if (bodyIndex != GloveBody || gloveBody == nullptr || approachSpeed <= HitSpeed ||
        glove.state != StatePunching || gloveBody->GetLinearVelocity().Length() <= HitSpeed)
    {
        return;
    }
    // An approach speed of 3.5 gives 0.5, and 7 or more gives 1.
    ItemActionUtils::QueueSound(queue, glove.head.handle, object.position, AudioId::BoxingGloveHit,
                                std::clamp(approachSpeed / 7.0f, 0.1f, 1.0f));
}

void BoxingGloveUtils::Retract(BoxingGlove& glove)
{
    // Meant for a glove that has been released: HandleCollision is what turns the motor off, and
    // on an armed glove it would still brake the slide.
    glove.state = StateRetracting;
}

} // namespace zq
