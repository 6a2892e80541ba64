/*
 * Tests that a spring stiffens when its compressed plates start to move apart, sounds once for it,
 * and softens again at its full length. Most tests set the upper plate's place and speed directly
 * and call SpringUtils::Update without a physics step, so the update sees exactly those values.
 * The last test runs updates and physics steps together and lets a falling ball do the
 * compressing. Results are read from the spring record, the joint between the plates and the
 * action queue.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/Spring.h"
#include "world/items/machines/SpringUtils.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;
const int32_t ReboundSound = 33;

Spring& SpringOf(PhysicsTestWorld& test, const GameItem& item)
{
    return *static_cast<Spring*>(test.world->handleManager.Get(item.handle));
}

// A spring of the size of its artwork, which leaves room for the plates' whole travel.
GameItem& AddSpring(PhysicsTestWorld& test, const Vec2& position)
{
    // The bodies are left out at first because the size has to be set before CreatePhysics builds
    // them.
    GameItem& item = test.AddWithoutBodies(ItemType::Spring, position);
    PhysicsObject& object = test.ObjectOf(item);
    object.size = 0.2f;
    PhysicsObjectUtils::CreatePhysics(object, test.Physics(), test.world->handleManager, test.mode);
    return item;
}

// Searches the joints of the lower plate for the distance joint, since a body's joint list can
// hold joints of other types too.
const b2DistanceJoint& PlateJoint(const PhysicsObject& object)
{
    for (const b2JointEdge* edge = object.bodies[1]->GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (edge->joint->GetType() == e_distanceJoint)
        {
            return *static_cast<const b2DistanceJoint*>(edge->joint);
        }
    }
    ADD_FAILURE() << "no plate joint";
    return *static_cast<const b2DistanceJoint*>(object.bodies[1]->GetJointList()->joint);
}

// Pushes the upper plate towards the lower one and lets it move back up.
void Compress(PhysicsObject& object, float compression, float speed)
{
    b2Body* upper = object.bodies[2];
    // Moves the plate at once, without simulating the way there. A negative compression raises it,
    // which is how a test undoes an earlier call.
    upper->SetTransform(upper->GetPosition() - b2Vec2(0.0f, compression), upper->GetAngle());
    upper->SetLinearVelocity(b2Vec2(0.0f, speed));
}

struct ReboundCase
{
    // The spring's y position. It decides whether the rebound is heard, not how stiff the spring
    // gets: the case at -2 expects the same frequency as the one at 1.
    float height;
    float compression;
    float frequency;
    // Negative: no sound.
    float volume;
};

class SpringRebound : public testing::TestWithParam<ReboundCase>
{
};

// Measures the joint while the spring is still soft, then compresses it with the plate moving up
// and checks frequency, stiffness and sound after a single update.
TEST_P(SpringRebound, StiffensWithTheCompression)
{
    const ReboundCase& c = GetParam();
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const GameItem& item = AddSpring(test, {1.5f, c.height});
    PhysicsObject& object = test.ObjectOf(item);
    Spring& spring = SpringOf(test, item);
    ASSERT_FLOAT_EQ(spring.frequency, SpringUtils::MinFrequency);
    const float soft = PlateJoint(object).GetStiffness();

    Compress(object, c.compression, 0.5f);
    SpringUtils::Update(Step, &spring, 1, test.world->physicsObjects, test.queue);
    EXPECT_NEAR(spring.frequency, c.frequency, 1e-3f);
    // The joint's stiffness grows with the square of the frequency.
    const float ratio = c.frequency / SpringUtils::MinFrequency;
    // Going from 31.5 to 90 multiplies the frequency by 2.86 and the stiffness by about 8.2. The
    // tolerance is scaled with the expected value, so it stays relative at 1e-4.
    EXPECT_NEAR(PlateJoint(object).GetStiffness(), soft * ratio * ratio, soft * ratio * ratio * 1e-4f);
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    // A silent case ends here, as there is no sound whose number, volume or repetition could be
    // checked.
    if (c.volume < 0.0f)
    {
        EXPECT_TRUE(sounds.empty());
        return;
    }
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].words[0].intValue, ReboundSound);
    EXPECT_NEAR(sounds[0].words[1].floatValue, c.volume, 1e-4f);

    // Stiffened once: a second step of the same rebound plays nothing more.
    SpringUtils::Update(Step, &spring, 1, test.world->physicsObjects, test.queue);
    EXPECT_EQ(ActionsOfType(test, ActionType::PlaySound).size(), 1u);
}

// Full volume goes with 0.16 of compression and half volume with 0.04. The third case repeats the
// first one far below the others and must be silent.
INSTANTIATE_TEST_SUITE_P(Compressions, SpringRebound,
                         testing::Values(ReboundCase{1.0f, 0.16f, 90.0f, 1.0f},
                                         ReboundCase{1.0f, 0.04f, 31.5f, 0.5f},
                                         ReboundCase{-2.0f, 0.16f, 90.0f, -1.0f}));

TEST(SpringUtils, SoftensAgainBackAtItsLength)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const GameItem& item = AddSpring(test, {1.5f, 1.0f});
    PhysicsObject& object = test.ObjectOf(item);
    Spring& spring = SpringOf(test, item);
    Compress(object, 0.1f, 0.5f);
    SpringUtils::Update(Step, &spring, 1, test.world->physicsObjects, test.queue);
    ASSERT_GT(spring.frequency, SpringUtils::MinFrequency);

    // Lifts the plate by the same 0.1 it was pushed down. It still moves up, so it is the regained
    // length and not a change of direction that softens the spring.
    Compress(object, -0.1f, 0.5f);
    SpringUtils::Update(Step, &spring, 1, test.world->physicsObjects, test.queue);
    EXPECT_FLOAT_EQ(spring.frequency, SpringUtils::MinFrequency);
}

TEST(SpringUtils, CompressionWithoutReboundKeepsItSoft)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const GameItem& item = AddSpring(test, {1.5f, 1.0f});
    PhysicsObject& object = test.ObjectOf(item);
    Spring& spring = SpringOf(test, item);
    // The negative speed means the plates are still closing. As deeply compressed as in the test
    // above, the spring must not stiffen before the plate turns back.
    Compress(object, 0.1f, -0.5f);
    SpringUtils::Update(Step, &spring, 1, test.world->physicsObjects, test.queue);
    EXPECT_FLOAT_EQ(spring.frequency, SpringUtils::MinFrequency);
    EXPECT_TRUE(ActionsOfType(test, ActionType::PlaySound).empty());
}

TEST(SpringUtils, ThrowsALoadBackUp)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    // Added first: their records come before the spring's.
    const Handle ball = test.Add(ItemType::BilliardsBall, {1.5f, 1.2f}).handle;
    test.Add(ItemType::WorldBound, {0.0f, 0.0f});
    // The spring is added last, so the references taken to it here stay valid; the ball is looked
    // up again by its handle.
    const GameItem& item = AddSpring(test, {1.5f, 0.25f});
    Spring& spring = SpringOf(test, item);
    const PhysicsObject& ballObject =
        test.ObjectOf(*static_cast<GameItem*>(test.world->handleManager.Get(ball)));
    float fastestUp = 0.0f;
    for (int i = 0; i < 240; ++i)
    {
        // Updating before the step lets a changed stiffness act in that same step. The loop covers
        // 2 s, enough for the ball to fall, compress the spring and be thrown up.
        SpringUtils::Update(Step, &spring, 1, test.world->physicsObjects, test.queue);
        test.Step();
        // Starts from zero, so the fall with its negative speeds does not count.
        fastestUp = std::max(fastestUp, ballObject.bodies[0]->GetLinearVelocity().y);
    }
    EXPECT_FALSE(ActionsOfType(test, ActionType::PlaySound).empty());
    EXPECT_GT(fastestUp, 1.0f);
    // The coil sits between the plates.
    const PhysicsObject& object = test.ObjectOf(item);
    const b2Vec2 middle = 0.5f * (object.bodies[1]->GetPosition() + object.bodies[2]->GetPosition());
    EXPECT_NEAR(object.bodies[0]->GetPosition().y, middle.y, 0.01f);
}

} // namespace
} // namespace zq
