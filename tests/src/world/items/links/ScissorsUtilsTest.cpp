/*
 * Checks that scissors close when struck hard enough, cut a rope lying between the blades and run
 * their idle glint. The simulation tests strike the scissors, usually by calling HandleCollision
 * by hand, which takes the state from 0 (open) to 1 (closing). CloseScissors then alternates
 * physics steps with ScissorsUtils::Update until the state reaches 2 (closed). Sounds are read
 * back from the queue of the test world, which keeps collecting during a test, so its contents
 * tell both which sounds were asked for and in what order. The flip and idle tests use set-up
 * behaviour instead and need no strike.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"
#include "world/items/links/Scissors.h"
#include "world/items/links/ScissorsUtils.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;
const int32_t CloseSound = 34;
const int32_t CutSound = 35;

// Resolves the item's handle to its full record. The cast is unchecked, so the item must have been
// added as ItemType::Scissors.
Scissors& ScissorsOf(PhysicsTestWorld& test, const GameItem& item)
{
    return *static_cast<Scissors*>(test.world->handleManager.Get(item.handle));
}

// Makes a body that exists only to carry a mass into HandleCollision. It has no fixtures, so it
// can't touch anything during later steps, and the physics world owns it.
b2Body* AddStriker(PhysicsTestWorld& test, float mass)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = test.Physics().CreateBody(&def);
    // Without fixtures there is no density to derive a mass from, so the mass is set directly. The
    // inertia is positive and the centre is at the origin, which keeps the mass data valid.
    b2MassData data;
    data.mass = mass;
    data.center.SetZero();
    data.I = 1.0f;
    body->SetMassData(&data);
    return body;
}

// Steps as the simulation runs them until the scissors are closed; the number of steps it took.
int CloseScissors(PhysicsTestWorld& test, Scissors& scissors)
{
    Random random;
    int steps = 0;
    // The cap of 100 steps keeps scissors that never close from hanging the test, so a caller that
    // needs proof of closing must check the state or the count.
    while (scissors.state != 2 && steps < 100)
    {
        test.Step();
        ScissorsUtils::Update(Step, &scissors, 1, test.world->handleManager, test.world->physicsObjects,
                              random, test.queue);
        ++steps;
    }
    return steps;
}

// Lists the first word of each queued PlaySound action in queue order, so comparing whole vectors
// checks the number and order of sounds as well as their ids.
std::vector<int32_t> Sounds(const PhysicsTestWorld& test)
{
    std::vector<int32_t> sounds;
    for (const Action& action : ActionsOfType(test, ActionType::PlaySound))
    {
        sounds.push_back(action.words[0].intValue);
    }
    return sounds;
}

struct StrikeCase
{
    // The strike is judged by mass times the size of normalSpeed, so the sign of the speed doesn't
    // matter.
    float mass;
    float normalSpeed;
    bool closes;
};

class ScissorsStrike : public testing::TestWithParam<StrikeCase>
{
};

TEST_P(ScissorsStrike, ClosesOnlyAboveTheMomentum)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const GameItem& item = test.Add(ItemType::Scissors, {1.0f, 1.0f});
    Scissors& scissors = ScissorsOf(test, item);
    const b2Body* striker = AddStriker(test, GetParam().mass);

    ScissorsUtils::HandleCollision(scissors, test.ObjectOf(item), *striker, GetParam().normalSpeed,
                                   test.queue);
    // The second, identical strike must change nothing: scissors that are already closing stay in
    // state 1 and don't queue the close sound again. For weak strikes it shows that two of them
    // don't add up.
    ScissorsUtils::HandleCollision(scissors, test.ObjectOf(item), *striker, GetParam().normalSpeed,
                                   test.queue);
    EXPECT_EQ(scissors.state, GetParam().closes ? 1 : 0);
    EXPECT_EQ(Sounds(test), GetParam().closes ? std::vector<int32_t>{CloseSound} : std::vector<int32_t>{});
}

// The limit is a momentum of 0.01, which itself is not enough: 1 * 0.01 and 0.5 * 0.02 both give
// 0.01 and leave the scissors open, while 1 * 0.0101 = 0.0101 and 0.5 * 0.03 = 0.015 close them.
INSTANTIATE_TEST_SUITE_P(Momenta, ScissorsStrike,
                         testing::Values(StrikeCase{1.0f, 0.01f, false}, StrikeCase{0.5f, -0.02f, false},
                                         StrikeCase{1.0f, 0.0101f, true}, StrikeCase{0.5f, -0.03f, true}));

TEST(ScissorsUtils, CloseInSixteenStepsAndCutTheRopeBetweenTheBlades)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    // Keeps the rope from falling out of the blades' way during the steps they need to close.
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    const GameItem& item = test.Add(ItemType::Scissors, {1.0f, 1.0f});
    const PhysicsObject& object = test.ObjectOf(item);
    // A rope across the blade line, one link right at the middle of the blades.
    GameItem& ropeItem = test.AddWithoutBodies(ItemType::Rope, {1.0f + object.size / 2.0f, 1.3f});
    // The end offset must be set before CreatePhysics, which builds the rope from it. From y = 1.3
    // down by 0.6 the rope ends at 0.7, so its middle lies at y = 1.0, the height of the scissors.
    static_cast<Rope*>(test.world->handleManager.Get(ropeItem.handle))->endOffset = {0.0f, -0.6f};
    PhysicsObject& rope = test.ObjectOf(ropeItem);
    PhysicsObjectUtils::CreatePhysics(rope, test.Physics(), test.world->handleManager, test.mode);

    Scissors& scissors = ScissorsOf(test, item);
    ScissorsUtils::HandleCollision(scissors, object, *AddStriker(test, 1.0f), 1.0f, test.queue);
    // Sixteen steps of 1/120 s are about 0.13 s. A change to the closing speed or to the step
    // length changes this count.
    EXPECT_EQ(CloseScissors(test, scissors), 16);
    EXPECT_FLOAT_EQ(scissors.opening, 0.0f);
    EXPECT_EQ(Sounds(test), (std::vector<int32_t>{CloseSound, CutSound}));
    EXPECT_NE(rope.stateFlags & PhysicsObject::StateBroken, 0);
    // The halves lie closed on each other.
    EXPECT_FLOAT_EQ(object.bodies[0]->GetAngle(), object.bodies[1]->GetAngle());
}

TEST(ScissorsUtils, ClosingOnNothingQueuesNoCutSound)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const GameItem& item = test.Add(ItemType::Scissors, {1.0f, 1.0f});
    Scissors& scissors = ScissorsOf(test, item);
    ScissorsUtils::HandleCollision(scissors, test.ObjectOf(item), *AddStriker(test, 1.0f), 1.0f, test.queue);
    // The step count is ignored here, so the state check below is what shows that they really
    // closed and didn't just run into the cap.
    CloseScissors(test, scissors);
    EXPECT_EQ(scissors.state, 2);
    EXPECT_EQ(Sounds(test), std::vector<int32_t>{CloseSound});
}

TEST(ScissorsUtils, FallingBallSetsThemOff)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    // Added first: a ball's record comes before the scissors' and would move them.
    test.Add(ItemType::BowlingBall, {1.0f, 1.4f});
    Scissors& scissors = ScissorsOf(test, test.Add(ItemType::Scissors, {1.0f, 1.0f}));
    // Nothing calls HandleCollision here, so the strike has to arrive through the contact handling
    // of the physics world. The loop stops as soon as the state changes and gives the ball at most
    // 60 steps to land.
    for (int i = 0; i < 60 && scissors.state == 0; ++i)
    {
        test.Step();
    }
    EXPECT_EQ(scissors.state, 1);
}

TEST(ScissorsUtils, FlippingTurnsThemOverInsteadOfMirroring)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem& item = test.Add(ItemType::Scissors, {1.0f, 1.0f}, 0.3f);
    PhysicsObject& object = test.ObjectOf(item);
    const b2Vec2 top = object.bodies[0]->GetPosition();
    GameItemUtils::Flip(item, object, test.world->handleManager, test.world->physicsObjects, test.queue);
    // Flipping adds half a turn to the angle and leaves mirrorX at 1, so code that looks only at
    // mirrorX can't tell that scissors were flipped.
    EXPECT_FLOAT_EQ(object.mirrorX, 1.0f);
    EXPECT_FLOAT_EQ(object.angle, 0.3f + Pi);
    // The top half swings through the item's position to the other side.
    EXPECT_NEAR(object.bodies[0]->GetPosition().x - 1.0f, 1.0f - top.x, 1e-5f);
    EXPECT_NEAR(object.bodies[0]->GetPosition().y - 1.0f, 1.0f - top.y, 1e-5f);
}

TEST(ScissorsUtils, IdleAnimationShinesThenGlints)
{
    Scissors scissors = {};
    scissors.shineFrame = -1;
    // Less time is left than the 0.02 s passed next, so the first update runs the timer out and
    // moves shineFrame from -1 (idle) to 0.
    scissors.timer = 0.01f;
    Random random;
    ScissorsUtils::UpdateSetUpMode(0.02f, &scissors, 1, random);
    EXPECT_EQ(scissors.shineFrame, 0);
    for (int frame = 1; frame <= 4; ++frame)
    {
        ScissorsUtils::UpdateSetUpMode(0.04f, &scissors, 1, random);
        EXPECT_EQ(scissors.shineFrame, frame);
    }
    // Frame 4 is the last one, so the fifth update of 0.04 s starts the glint instead of going on
    // to a frame 5.
    ScissorsUtils::UpdateSetUpMode(0.04f, &scissors, 1, random);
    ASSERT_NE(scissors.glintActive, 0);
    EXPECT_FLOAT_EQ(scissors.glintScale, 0.2f);
    // Grows to full size in 0.2 s, then shrinks; the idle pause follows the glint.
    ScissorsUtils::UpdateSetUpMode(0.2f, &scissors, 1, random);
    EXPECT_FLOAT_EQ(scissors.glintDirection, -1.0f);
    ScissorsUtils::UpdateSetUpMode(0.3f, &scissors, 1, random);
    EXPECT_EQ(scissors.glintActive, 0);
    EXPECT_EQ(scissors.shineFrame, -1);
    // The new pause is random, so only its range of 3 to 10 seconds can be checked.
    EXPECT_GE(scissors.timer, 3.0f);
    EXPECT_LE(scissors.timer, 10.0f);
}

} // namespace
} // namespace zq
