/*
 * Builds a truck from a chassis, two wheels and, at first, a carried remote, and animates the
 * signal waves it receives. The bodies are made in a fixed order, because the remote is later
 * found by its index. When a drag ends, the remote is handed to RadioControllerUtils, and the
 * handle that comes back links the truck to its controller. That handle then drives the animation,
 * which adds waves while the controller's button is pressed. SetInitialState has to run before
 * CreatePhysics, which reads its flag.
 */
#include "world/items/machines/TruckUtils.h"

#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/RadioControllerUtils.h"
#include "world/items/machines/WheelUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/b2_body.h>

namespace zq
{

namespace
{

// Body index of the remote, after the chassis and the two wheels.
const int CarriedRemote = 3;

const float WheelDrop = 0.1f;
// The motors hold the wheels braked until the remote drives them.
const WheelUtils::Wheel Wheel = {0.085f, {1.0f, 0.4f, 8.0f}, 0.3f, 25.0f, 0.8f, 5.0f, false};
// The chassis artwork is 220 by 116 pixels.
const float HeightRatio = 116.0f / 220.0f;

const ItemBodyUtils::Material Body = {0.7f, 0.4f, 50.0f};
const ItemBodyUtils::Material Remote = {0.7f, 0.4f, 0.0f};
const ItemBodyUtils::Material Picking = {0.2f, 0.0f, 0.0f};

// Here w and h are half the width and height, and m mirrors the x coordinates. The shapes are a
// low box at the rear, from -0.4h to 0, a taller one at the front, from -0.4h to 0.4h, and a wedge
// on top that slopes down towards the front.
void AddChassisShapes(b2Body& chassis, float w, float h, float m, PhysicsMode::Enum mode)
{
    const b2Filter& filter = *CollisionFilters::Dynamic;
    ItemBodyUtils::AddFixture(
        chassis, ItemBodyUtils::Box(0.47f * w, 0.2f * h, b2Vec2(-0.47f * w * m, -0.2f * h), 0.0f), Body,
        filter, 0);
    ItemBodyUtils::AddFixture(
        chassis, ItemBodyUtils::Box(0.47f * w, 0.4f * h, b2Vec2(0.47f * w * m, 0.0f), 0.0f), Body, filter, 0);
    ItemBodyUtils::AddFixture(chassis,
                              ItemBodyUtils::Polygon({b2Vec2(0.0f, 0.98f * h), b2Vec2(0.0f, 0.4f * h),
                                                      b2Vec2(0.6f * w * m, 0.4f * h)}),
                              Body, filter, 0);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(chassis, ItemBodyUtils::Box(w, h), Picking, *CollisionFilters::Selection,
                                  1);
    }
}

void AddCarriedRemote(PhysicsObject& object, b2World& world, float h)
{
    // The offset ignores the truck's angle and mirroring, so the remote lies level, to the left of
    // the truck's centre and below it.
    const b2Vec2 position(object.position.x - 0.5f, object.position.y - 0.8f * h);
    if (b2Body* remote = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, position, 0.0f))
    {
        ItemBodyUtils::AddFixture(*remote, ItemBodyUtils::Box(0.1f, 0.04f), Remote,
                                  *CollisionFilters::Dynamic, 0);
        ItemBodyUtils::AddFixture(*remote, ItemBodyUtils::Box(0.05f, 0.038f), Remote,
                                  *CollisionFilters::Dynamic, 0);
    }
}

void ReceiveWaves(float dt, Truck& truck, const WorldState& world)
{
    const int32_t before = truck.waveCount;
    RadioControllerUtils::DropOldWaves(truck.waves, truck.waveCount);
    // On a frame in which a wave was dropped, the others keep their state and move on with the
    // next frame.
    if (truck.waveCount == before)
    {
        for (int i = 0; i < truck.waveCount; ++i)
        {
            SignalWave& wave = truck.waves[i];
            wave.offset -= RadioControllerUtils::WaveSpeed * dt;
            wave.age += dt;
            // A wave shrinks and fades in as it ages: at age 0 it has scale 1.2 and alpha 0, at
            // 0.5 scale 0.65 and alpha 0.5.
            wave.scale = 1.2f - 1.1f * wave.age;
            wave.alpha = wave.age;
        }
    }
    // If the controller is gone no new waves start, but those under way still run out.
    const auto* controller = static_cast<const RadioController*>(world.handleManager.Get(truck.controller));
    if (controller != nullptr && controller->pressed != 0 &&
        RadioControllerUtils::MaySendWave(truck.waves, truck.waveCount))
    {
        // Added after the ageing, so a new wave is first shown at age zero. The append relies on
        // MaySendWave to keep the count within the three slots.
        truck.waves[truck.waveCount++] = {0.13f, 1.2f, 0.0f, 0.0f};
    }
}

} // namespace

void TruckUtils::CreatePhysics(Truck& truck, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    const float w = 0.85f * object.size;
    const float h = 0.9f * object.size * HeightRatio;
    // Applied to each x offset of the chassis and wheels, so the rear wheel of a mirrored truck is
    // on the other side.
    const float m = ItemBodyUtils::MirrorSign(object);
    b2Body* chassis = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (chassis == nullptr)
    {
        return;
    }
    AddChassisShapes(*chassis, w, h, m, mode);
    truck.rearWheelJoint = WheelUtils::AddWheel(object, world, *chassis, b2Vec2(-0.6f * w * m, -WheelDrop),
                                                Wheel, *CollisionFilters::Dynamic, 0);
    truck.frontWheelJoint = WheelUtils::AddWheel(object, world, *chassis, b2Vec2(0.58f * w * m, -WheelDrop),
                                                 Wheel, *CollisionFilters::Dynamic, 0);
    // Must come after both wheels, or the remote would not get the index CarriedRemote.
    if (truck.carriesRemote != 0)
    {
        AddCarriedRemote(object, world, h);
    }
}

void TruckUtils::SetInitialState(Truck& truck, bool withRemote)
{
    truck.carriesRemote = withRemote ? 1 : 0;
}

void TruckUtils::ManipulationEnded(Truck& truck, PhysicsObject& object, WorldState& world)
{
    if (truck.carriesRemote == 0 || object.bodyCount <= CarriedRemote)
    {
        return;
    }
    // Copied first, because the record is looked up again by this handle below.
    const Handle truckHandle = truck.head.handle;
    const Handle controller = RadioControllerUtils::DetachCarriedRemote(object, CarriedRemote, world);
    // Adding the controller may have moved the truck's record.
    auto* placed = static_cast<Truck*>(world.handleManager.Get(truckHandle));
    // Without a controller the truck keeps its flag, so the end of the next drag tries again.
    if (controller == 0 || placed == nullptr)
    {
        return;
    }
    placed->carriesRemote = 0;
    placed->controller = controller;
}

void TruckUtils::UpdateAnimation(float dt, Truck* first, int count, const WorldState& world)
{
    for (int i = 0; i < count; ++i)
    {
        // A truck without a controller receives nothing, so its waves are not touched.
        if (first[i].controller != 0)
        {
            ReceiveWaves(dt, first[i], world);
        }
    }
}

} // namespace zq
