/*
 * Turns the travel of a sprung button into on and off commands for a linked truck or helicopter,
 * and animates the waves sent meanwhile. CreatePhysics joins the button to the remote with a
 * prismatic joint; Update reads that joint and acts only when the button crosses the threshold,
 * keeping the result in the pressed flag. UpdateAnimation reads the flag to decide whether new
 * waves start, so it depends on Update but touches no physics. DetachCarriedRemote makes a linked
 * controller out of a body that another item carries.
 */
#include "world/items/machines/RadioControllerUtils.h"

#include "world/items/ItemActionUtils.h"
#include "world/items/ItemType.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/Truck.h"
#include "world/items/objects/Helicopter.h"
#include "world/items/objects/HelicopterUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>

namespace zq
{

namespace
{

// The button counts as down beyond this travel.
const float PressedTravel = -0.03f;
const float ButtonTravel = 0.04f;
const float ButtonHeight = 0.072f;
const float ButtonReturnSpeed = 1.0f;
const float ButtonReturnForce = 2.0f;
// Rad/s; the wheels turn backwards to drive an unmirrored truck forwards.
const float DriveSpeed = -15.0f;

const float WaveInterval = 1.0f / 3.0f;
const float WaveLifetime = 1.0f;

const ItemBodyUtils::Material Plastic = {0.7f, 0.4f, 12.0f};
const ItemBodyUtils::Material Button = {0.7f, 0.4f, 8.0f};
const ItemBodyUtils::Material Picking = {0.2f, 0.0f, 0.0f};

// Sets the same motor speed on both wheels: -15 for an unmirrored truck, 15 for a mirrored one, 0
// to stop. Either joint may be null and is then skipped.
void DriveTruck(Truck& truck, const PhysicsObjectCollection& collection, bool drive)
{
    const PhysicsObject* object = ItemBodyUtils::GetObject(truck.head, collection);
    // A truck whose bodies are gone has no joints left to drive.
    if (object == nullptr || object->bodyCount == 0)
    {
        return;
    }
    const float direction = object->mirrorX < 0.0f ? -1.0f : 1.0f;
    const float speed = drive ? DriveSpeed * direction : 0.0f;
    for (b2Joint* joint : {truck.rearWheelJoint, truck.frontWheelJoint})
    {
        if (joint != nullptr)
        {
            static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(speed);
        }
    }
}

void SwitchHelicopter(Helicopter& helicopter, PhysicsObjectCollection& collection, bool on)
{
    PhysicsObject* object = ItemBodyUtils::GetObject(helicopter.head, collection);
    if (object == nullptr)
    {
        return;
    }
    if (on)
    {
        HelicopterUtils::TurnOn(helicopter, *object);
    }
    else
    {
        HelicopterUtils::TurnOff(helicopter, *object);
    }
}

// Switches the linked item on or off; false when the linked item is of a kind a remote cannot drive.
bool Switch(GameItem& linked, PhysicsObjectCollection& collection, bool on)
{
    // The type held in the handle decides the cast, so each case must match its struct. True means
    // that the kind can be driven, even if its physics object is gone and nothing was switched.
    switch (ItemType::FromHandle(linked.handle))
    {
    case ItemType::Truck:
        DriveTruck(*reinterpret_cast<Truck*>(&linked), collection, on);
        return true;
    case ItemType::Helicopter:
        SwitchHelicopter(*reinterpret_cast<Helicopter*>(&linked), collection, on);
        return true;
    default:
        return false;
    }
}

void UpdateButton(RadioController& controller, PhysicsObjectCollection& collection,
                  const HandleManager& handles, ActionQueue& queue)
{
    auto* linked = static_cast<GameItem*>(handles.Get(controller.linkedItem));
    const PhysicsObject* object = ItemBodyUtils::GetObject(controller.head, collection);
    // The button joint went with the bodies of a removed remote.
    if (linked == nullptr || object == nullptr || object->bodyCount == 0 || controller.buttonJoint == nullptr)
    {
        return;
    }
    const auto* button = static_cast<const b2PrismaticJoint*>(controller.buttonJoint);
    // Travel runs from 0 at the top to -0.04 fully pressed, so -0.035 counts as down and -0.02 as
    // up.
    const bool down = button->GetJointTranslation() < PressedTravel;
    // Acts on the change only, so a held button switches the item once and clicks once. Switch
    // comes first: with a linked item of another kind the flag stays 0, and there is neither a
    // click nor a wave.
    if (down && controller.pressed == 0)
    {
        if (!Switch(*linked, collection, true))
        {
            return;
        }
        ItemActionUtils::QueueSound(queue, controller.head.handle, object->position, AudioId::RCButtonClick,
                                    1.0f);
        controller.pressed = 1;
    }
    else if (!down && controller.pressed != 0 && Switch(*linked, collection, false))
    {
        controller.pressed = 0;
    }
}

// Ages the existing waves even after the button is released, so they fade out instead of
// vanishing. At age 0.5 a wave has scale 0.65 and alpha 0.5; at age 1 its alpha reaches 0, just
// when it is dropped.
void SendWaves(float dt, RadioController& controller)
{
    for (int i = 0; i < controller.waveCount; ++i)
    {
        SignalWave& wave = controller.waves[i];
        wave.offset += RadioControllerUtils::WaveSpeed * dt;
        wave.age += dt;
        wave.scale = 0.1f + 1.1f * wave.age;
        wave.alpha = 1.0f - wave.age;
    }
    // Dropping before sending frees a slot that a new wave can take in the same frame.
    RadioControllerUtils::DropOldWaves(controller.waves, controller.waveCount);
    if (controller.pressed != 0 && RadioControllerUtils::MaySendWave(controller.waves, controller.waveCount))
    {
        // Offset, scale, alpha and age, in that order. MaySendWave has checked that the count is
        // below MaxWaves, which keeps this write inside the array.
        controller.waves[controller.waveCount++] = {0.01f, 0.1f, 1.0f, 0.0f};
    }
}

} // namespace

void RadioControllerUtils::CreatePhysics(RadioController& controller, PhysicsObject& object, b2World& world,
                                         PhysicsMode::Enum mode)
{
    const float s = object.size;
    b2Body* remote = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (remote == nullptr)
    {
        return;
    }
    ItemBodyUtils::AddFixture(*remote, ItemBodyUtils::Box(0.1f, 0.04f), Plastic, *CollisionFilters::Dynamic,
                              0);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*remote, ItemBodyUtils::Box(s, 0.8f * s, b2Vec2(0.0f, 0.25f * s), 0.0f),
                                  Picking, *CollisionFilters::Selection, 1);
    }
    const b2Rot rotation(object.angle);
    // The offset is turned with the remote, so the button sits above its face at any angle.
    const b2Vec2 buttonPosition =
        ItemBodyUtils::ToB2(object.position) + b2Mul(rotation, b2Vec2(0.0f, ButtonHeight));
    b2Body* button = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, buttonPosition, object.angle);
    if (button == nullptr)
    {
        return;
    }
    ItemBodyUtils::AddFixture(*button, ItemBodyUtils::Box(0.05f, 0.038f), Button, *CollisionFilters::Dynamic,
                              0);

    b2PrismaticJointDef def;
    // The axis is the remote's own up direction and the pose at creation is translation 0, so
    // pressing the button gives negative values, as PressedTravel expects.
    def.Initialize(remote, button, remote->GetWorldCenter(),
                   b2Mul(b2Rot(remote->GetAngle()), b2Vec2(0.0f, 1.0f)));
    def.enableLimit = true;
    def.lowerTranslation = -ButtonTravel;
    def.upperTranslation = 0.0f;
    // The motor pushes the button back up.
    def.enableMotor = true;
    // A positive speed drives towards the upper limit at 0. A load must overcome the motor's
    // maximum force to hold the button down.
    def.motorSpeed = ButtonReturnSpeed;
    def.maxMotorForce = ButtonReturnForce;
    // The two bodies must not collide, or the case could stop the button from sinking.
    def.collideConnected = false;
    controller.buttonJoint = world.CreateJoint(&def);
}

void RadioControllerUtils::Update(float, RadioController* first, int count,
                                  PhysicsObjectCollection& collection, const HandleManager& handles,
                                  ActionQueue& queue)
{
    for (int i = 0; i < count; ++i)
    {
        UpdateButton(first[i], collection, handles, queue);
    }
}

void RadioControllerUtils::UpdateAnimation(float dt, RadioController* first, int count)
{
    for (int i = 0; i < count; ++i)
    {
        SendWaves(dt, first[i]);
    }
}

// Adds the new item before changing the carrier, so a failed add leaves the carried remote in
// place. The new item takes the remote's position but starts at angle 0.
Handle RadioControllerUtils::DetachCarriedRemote(PhysicsObject& carrier, int remoteBody, WorldState& world)
{
    b2Body* remote = ItemBodyUtils::GetBody(carrier, remoteBody);
    if (remote == nullptr || world.physicsWorld == nullptr)
    {
        return 0;
    }
    const Handle carrierHandle = carrier.handle;
    const Vec2 position = ItemBodyUtils::ToVec2(remote->GetPosition());
    GameItem* added = WorldStateUtils::AddNewItem(world, ItemType::RadioController, position, 0.0f, false);
    if (added == nullptr)
    {
        return 0;
    }
    // Box2D also destroys the joints attached to a body, so pointers to them are invalid after
    // this call.
    world.physicsWorld->DestroyBody(remote);
    // Closes the gap while keeping the order: removing body 1 of 4 moves bodies 2 and 3 down to 1
    // and 2, and slot 3 is cleared. Body indices above the removed one therefore drop by one.
    for (int i = remoteBody; i + 1 < carrier.bodyCount; ++i)
    {
        carrier.bodies[i] = carrier.bodies[i + 1];
    }
    carrier.bodies[--carrier.bodyCount] = nullptr;
    if (PhysicsObject* object = ItemBodyUtils::GetObject(*added, world.physicsObjects))
    {
        PhysicsObjectUtils::CreatePhysics(*object, *world.physicsWorld, world.handleManager,
                                          PhysicsMode::SetUp);
    }
    reinterpret_cast<RadioController*>(added)->linkedItem = carrierHandle;
    return added->handle;
}

void RadioControllerUtils::DropOldWaves(SignalWave* waves, int32_t& count)
{
    // Waves are appended at the end and age together, so the oldest is always first and checking
    // the front is enough. The loop lets one long frame drop several.
    while (count > 0 && waves[0].age >= WaveLifetime)
    {
        std::copy(waves + 1, waves + count, waves);
        --count;
    }
}

bool RadioControllerUtils::MaySendWave(const SignalWave* waves, int32_t count)
{
    // The last wave is the newest, so its age is the time since the last send: 0.30 refuses, 0.34
    // allows. The count is tested first, so an empty array is never read.
    return count < MaxWaves && (count == 0 || waves[count - 1].age >= WaveInterval);
}

} // namespace zq
