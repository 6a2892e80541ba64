/*
 * Tests the remote control and the vehicles it drives: a pressed button starts the motors of a
 * linked truck or switches a linked helicopter, and letting go stops them. The tests link the
 * records by handle, press the button either with a real weight or by placing it directly, and run
 * RadioControllerUtils::Update. They then read the wheel joints, the records and the queued
 * sounds. Further tests cover how a newly placed truck turns its carried remote into a separate
 * item, and how many radio waves are animated.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/GameItemUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/RadioControllerUtils.h"
#include "world/items/machines/Truck.h"
#include "world/items/machines/TruckUtils.h"
#include "world/items/objects/Helicopter.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;
const int32_t ClickSound = 44;

// The cast is unchecked, so Record must fit the item behind the handle. GameItem is also used for
// trucks and controllers, to reach the data they share with other items.
template <typename Record> Record& Get(PhysicsTestWorld& test, Handle handle)
{
    return *static_cast<Record*>(test.world->handleManager.Get(handle));
}

// Mirroring and size are set between adding the item and building its bodies, since the bodies are
// made from them. Returns the handle and not a reference, as records can move with later
// additions.
Handle AddBuilt(PhysicsTestWorld& test, ItemType::Enum type, const Vec2& position, float mirrorX = 1.0f)
{
    GameItem& item = test.AddWithoutBodies(type, position);
    PhysicsObject& object = test.ObjectOf(item);
    object.mirrorX = mirrorX;
    if (type == ItemType::Truck)
    {
        // As wide as its artwork: on the small test frames its wheels would overlap.
        object.size = 0.22f;
    }
    PhysicsObjectUtils::CreatePhysics(object, test.Physics(), test.world->handleManager, test.mode);
    return object.handle;
}

void RunController(PhysicsTestWorld& test, Handle controller, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        // The update reads the button as the previous step left it, and the step that follows runs
        // with the motor speeds just set.
        RadioControllerUtils::Update(Step, &Get<RadioController>(test, controller), 1,
                                     test.world->physicsObjects, test.world->handleManager, test.queue);
        test.Step();
    }
}

int Clicks(const PhysicsTestWorld& test)
{
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                          [](const Action& a) { return a.words[0].intValue == ClickSound; }));
}

float WheelSpeed(const b2Joint* joint)
{
    // This is the speed the motor is asked for, not the one the wheel has reached. The joint must
    // be a wheel joint.
    return static_cast<const b2WheelJoint*>(joint)->GetMotorSpeed();
}

struct WeightCase
{
    float weight;
    float mirrorX;
    // The expected motor speed of both wheels; its sign flips with mirrorX, so that a mirrored
    // truck drives the way it faces.
    float motorSpeed;
    int clicks;
};

class RemoteButton : public testing::TestWithParam<WeightCase>
{
};

// Lets a box press the button by its weight for one second. It is the full chain from contact
// through button and controller to the turning wheels.
TEST_P(RemoteButton, HeavyEnoughWeightDrivesTheTruck)
{
    const WeightCase& c = GetParam();
    PhysicsTestWorld test(PhysicsMode::Simulation);
    // Added in type order, so that no record moves after it was looked up.
    const Handle weight = AddBuilt(test, ItemType::MediumBox, {2.5f, 0.23f});
    AddBuilt(test, ItemType::WorldBound, {0.0f, 0.0f});
    const Handle truck = AddBuilt(test, ItemType::Truck, {1.0f, 0.2f}, c.mirrorX);
    const Handle controller = AddBuilt(test, ItemType::RadioController, {2.5f, 0.045f});
    // Both directions of the link are set by hand, as neither item was created from the other.
    Get<Truck>(test, truck).controller = controller;
    Get<RadioController>(test, controller).linkedItem = truck;
    b2Body* weightBody = test.ObjectOf(Get<GameItem>(test, weight)).bodies[0];
    // Sets the mass for the case while the box keeps its shape, so the cases differ in weight but
    // not in how the box meets the button.
    b2MassData mass = {c.weight, b2Vec2(0.0f, 0.0f), 0.01f};
    weightBody->SetMassData(&mass);

    RunController(test, controller, 120);
    const Truck& record = Get<Truck>(test, truck);
    EXPECT_FLOAT_EQ(WheelSpeed(record.rearWheelJoint), c.motorSpeed);
    EXPECT_FLOAT_EQ(WheelSpeed(record.frontWheelJoint), c.motorSpeed);
    // The button stays down for many steps but clicks once, when it goes down.
    EXPECT_EQ(Clicks(test), c.clicks);
    // The wheels turn as the motors drive them.
    EXPECT_NEAR(static_cast<const b2WheelJoint*>(record.rearWheelJoint)->GetJointAngularSpeed(), c.motorSpeed,
                1.0f);
}

// 0.05 is too light to push the button down, so the motors stay at 0 and nothing clicks. A weight
// of 1 gives -15, or 15 for the mirrored truck.
INSTANTIATE_TEST_SUITE_P(Weights, RemoteButton,
                         testing::Values(WeightCase{0.05f, 1.0f, 0.0f, 0}, WeightCase{1.0f, 1.0f, -15.0f, 1},
                                         WeightCase{1.0f, -1.0f, 15.0f, 1}));

// Holds the button at a travel, as a weight on it would, for one step of the controller.
void PressButton(PhysicsTestWorld& test, Handle controller, float travel)
{
    const PhysicsObject& remote = test.ObjectOf(Get<GameItem>(test, controller));
    // 0.072 above the remote's body is where the button sits at rest; a negative travel moves it
    // down from there.
    const b2Vec2 top = remote.bodies[0]->GetPosition() + b2Vec2(0.0f, 0.072f);
    remote.bodies[1]->SetTransform(top + b2Vec2(0.0f, travel), 0.0f);
    // No physics step runs between placing the button and this update, so the controller sees
    // exactly the given travel.
    RadioControllerUtils::Update(Step, &Get<RadioController>(test, controller), 1, test.world->physicsObjects,
                                 test.world->handleManager, test.queue);
}

struct TravelCase
{
    float travel;
    bool drives;
};

class ButtonTravel : public testing::TestWithParam<TravelCase>
{
};

TEST_P(ButtonTravel, CountsAsDownOnlyBeyondThreeCentimetres)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    // Nothing here should move but the button the test places itself.
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    const Handle truck = AddBuilt(test, ItemType::Truck, {1.0f, 1.0f});
    const Handle controller = AddBuilt(test, ItemType::RadioController, {2.5f, 1.0f});
    // The controller's link alone is enough to drive the truck; the truck's own link back is not
    // set here.
    Get<RadioController>(test, controller).linkedItem = truck;
    PressButton(test, controller, GetParam().travel);
    EXPECT_EQ(Get<RadioController>(test, controller).pressed != 0, GetParam().drives);
    EXPECT_FLOAT_EQ(WheelSpeed(Get<Truck>(test, truck).rearWheelJoint), GetParam().drives ? -15.0f : 0.0f);

    // Let go: braked again, without a sound.
    PressButton(test, controller, 0.0f);
    EXPECT_EQ(Get<RadioController>(test, controller).pressed, 0);
    EXPECT_FLOAT_EQ(WheelSpeed(Get<Truck>(test, truck).rearWheelJoint), 0.0f);
    // The count covers the press and the release together, so one click means that the release was
    // silent.
    EXPECT_EQ(Clicks(test), GetParam().drives ? 1 : 0);
}

// One millimetre on either side of the 0.03 threshold.
INSTANTIATE_TEST_SUITE_P(Travels, ButtonTravel,
                         testing::Values(TravelCase{-0.029f, false}, TravelCase{-0.031f, true}));

TEST(RadioControllerUtils, ButtonSwitchesALinkedHelicopter)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    const Handle controller = AddBuilt(test, ItemType::RadioController, {2.5f, 1.0f});
    const Handle helicopter = AddBuilt(test, ItemType::Helicopter, {1.0f, 1.0f});
    Get<RadioController>(test, controller).linkedItem = helicopter;
    // 0.035 is past the threshold, so the helicopter goes on; back at 0 it must go off again and
    // not stay switched.
    PressButton(test, controller, -0.035f);
    EXPECT_NE(Get<Helicopter>(test, helicopter).on, 0);
    PressButton(test, controller, 0.0f);
    EXPECT_EQ(Get<Helicopter>(test, helicopter).on, 0);
}

TEST(RadioControllerUtils, RemoteOfARemovedItemDoesNothing)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const Handle controller = AddBuilt(test, ItemType::RadioController, {2.5f, 1.0f});
    // No item in this test has this handle, so it stands for one that has been removed.
    Get<RadioController>(test, controller).linkedItem = 12345;
    PressButton(test, controller, -0.035f);
    // The button is far enough down to count, yet it is not recorded as pressed and queues no
    // sound, because there is nothing to control.
    EXPECT_EQ(Get<RadioController>(test, controller).pressed, 0);
    EXPECT_EQ(test.queue.count, 0);
}

TEST(TruckUtils, FirstDragOfAToolboxTruckCreatesItsLinkedController)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem* added = WorldStateUtils::AddNewItem(*test.world, ItemType::Truck, {1.0f, 1.0f}, 0.0f, true);
    ASSERT_NE(added, nullptr);
    const Handle truck = added->handle;
    PhysicsObject& object = test.ObjectOf(*added);
    PhysicsObjectUtils::CreatePhysics(object, test.Physics(), test.world->handleManager, test.mode);
    ASSERT_EQ(object.bodyCount, 4);
    // The position is copied before the remote is handed over, since the truck loses this fourth
    // body then. The new controller must appear at the same place.
    const b2Vec2 remoteAt = object.bodies[3]->GetPosition();

    // Ending the first drag creates the controller item, links the two by their handles and leaves
    // the truck with three bodies.
    GameItemUtils::ManipulationEnded(Get<GameItem>(test, truck), object, *test.world);
    ASSERT_EQ(test.world->items.count[ItemType::RadioController], 1);
    const Truck& record = Get<Truck>(test, truck);
    EXPECT_EQ(record.carriesRemote, 0);
    EXPECT_EQ(object.bodyCount, 3);
    const RadioController& controller = Get<RadioController>(test, record.controller);
    EXPECT_EQ(controller.linkedItem, truck);
    const PhysicsObject& remote = test.ObjectOf(controller.head);
    EXPECT_EQ(remote.bodyCount, 2);
    EXPECT_NEAR(remote.position.x, remoteAt.x, 1e-5f);
    EXPECT_NEAR(remote.position.y, remoteAt.y, 1e-5f);

    // Later drags leave the pair alone.
    GameItemUtils::ManipulationEnded(Get<GameItem>(test, truck), object, *test.world);
    EXPECT_EQ(test.world->items.count[ItemType::RadioController], 1);
}

TEST(TruckUtils, RestoredTruckHasNoCarriedRemote)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    const Handle truck = AddBuilt(test, ItemType::Truck, {1.0f, 1.0f});
    // Three bodies and not four: a truck added this way does not bring a remote along, so a later
    // drag has none to hand over.
    EXPECT_EQ(test.ObjectOf(Get<GameItem>(test, truck)).bodyCount, 3);
}

// Runs the animation for 120 frames, or 2 s, on a record outside any world. At a third of a second
// per wave that is time for more than three, so the final count shows the limit.
TEST(RadioControllerUtils, HeldButtonSendsAtMostThreeWaves)
{
    RadioController controller = {};
    controller.pressed = 1;
    Truck truck = {};
    int most = 0;
    for (int frame = 0; frame < 120; ++frame)
    {
        RadioControllerUtils::UpdateAnimation(1.0f / 60.0f, &controller, 1);
        most = std::max(most, static_cast<int>(controller.waveCount));
        // Frame 10 is the 11th update, at 0.18 s, when just the first wave is out.
        if (frame == 10)
        {
            // One new wave every third of a second.
            EXPECT_EQ(controller.waveCount, 1);
        }
        // Frame 21 is the 22nd update, at 0.37 s, just past a third of a second, so the second
        // wave has started.
        if (frame == 21)
        {
            EXPECT_EQ(controller.waveCount, 2);
        }
    }
    EXPECT_EQ(most, 3);
    EXPECT_EQ(controller.waveCount, 3);

    PhysicsTestWorld test(PhysicsMode::SetUp);
    // This truck is linked to no controller, so no waves reach it.
    TruckUtils::UpdateAnimation(1.0f / 60.0f, &truck, 1, *test.world);
    EXPECT_EQ(truck.waveCount, 0);
}

} // namespace
} // namespace zq
