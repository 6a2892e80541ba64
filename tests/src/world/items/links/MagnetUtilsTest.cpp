/*
 * Checks how a magnet pulls a pinball and when its picture animates. Both tests fetch the Magnet
 * record behind the item and pass it to MagnetUtils::Update as an array of one. Update writes its
 * findings into the record and puts a force on the ball. The pull test then steps the world once
 * to turn that force into a velocity, so Update has to run before the step.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/Magnet.h"
#include "world/items/links/MagnetUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;

struct PullCase
{
    // 1 puts the pull centre at +size from the item along x, -1 at -size; the poles face the same
    // way.
    float mirrorX;
    // From the pull centre.
    Vec2 offset;
    bool pulled;
};

class MagnetPull : public testing::TestWithParam<PullCase>
{
};

// A pinball weighs 0.1 kg. Without gravity its velocity after one step shows the pull.
TEST_P(MagnetPull, PullsMagneticItemsInFrontOfItsPoles)
{
    const PullCase& pull = GetParam();
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    GameItem& magnetItem = test.AddWithoutBodies(ItemType::Magnet, {1.5f, 1.5f});
    PhysicsObject& magnetObject = test.ObjectOf(magnetItem);
    // Set between adding the item and CreatePhysics, so that the bodies are built already
    // mirrored.
    magnetObject.mirrorX = pull.mirrorX;
    PhysicsObjectUtils::CreatePhysics(magnetObject, test.Physics(), test.world->handleManager, test.mode);
    const Vec2 centre = {1.5f + pull.mirrorX * magnetObject.size, 1.5f};
    const Vec2 at = {centre.x + pull.offset.x, centre.y + pull.offset.y};
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::Pinball, at));
    ASSERT_FLOAT_EQ(ball.bodies[0]->GetMass(), 0.1f);

    Magnet& magnet = *RecordsOf<Magnet>(test, ItemType::Magnet);
    MagnetUtils::Update(Step, &magnet, 1, test.world->handleManager, test.world->physicsObjects, test.queue);
    test.Step();

    const float q = pull.offset.x * pull.offset.x + pull.offset.y * pull.offset.y;
    const b2Vec2 v = ball.bodies[0]->GetLinearVelocity();
    if (!pull.pulled)
    {
        EXPECT_EQ(magnet.active, 0);
        // nearest is a squared distance; 10000 is what it reads when no ball was in reach.
        EXPECT_FLOAT_EQ(magnet.nearest, 10000.0f);
        EXPECT_FLOAT_EQ(v.Length(), 0.0f);
        return;
    }
    EXPECT_EQ(magnet.active, 1);
    EXPECT_NEAR(magnet.nearest, q, 1e-5f);
    const float distance = std::sqrt(q);
    // The pull fades with the squared distance and reaches zero at 1 m. For the offset (0.5, 0), q
    // is 0.25 and the strength 225, so the speed is 225 / 120 / 0.1 / 120 = 0.15625 m/s towards
    // the centre.
    const float strength = 300.0f * (1.0f - q);
    const float speed = strength * Step / 0.1f * Step;
    EXPECT_NEAR(v.x, -speed * pull.offset.x / distance, 1e-4f);
    EXPECT_NEAR(v.y, -speed * pull.offset.y / distance, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Positions, MagnetPull,
                         testing::Values(PullCase{1.0f, {0.5f, 0.0f}, true},
                                         PullCase{-1.0f, {-0.5f, 0.0f}, true},
                                         PullCase{1.0f, {0.3f, 0.3f}, true},
                                         // Behind the poles of a mirrored magnet.
                                         PullCase{-1.0f, {0.5f, 0.0f}, false},
                                         // At 90 degrees to the pole direction.
                                         PullCase{1.0f, {0.0f, 0.5f}, false},
                                         // Right at the pull centre.
                                         PullCase{1.0f, {0.005f, 0.0f}, false},
                                         PullCase{1.0f, {1.01f, 0.0f}, false}));

// With no ball near, both the frame and its timer stay as they were. The first pulling update sets
// frame 0 and a timer of 1/30 s, which is four steps, so the update one step later must still show
// frame 0.
TEST(MagnetUtils, AnimatesOnlyWhilePulling)
{
    PhysicsTestWorld test;
    const PhysicsObject& magnetObject = test.ObjectOf(test.Add(ItemType::Magnet, {1.5f, 1.5f}));
    Magnet& magnet = *RecordsOf<Magnet>(test, ItemType::Magnet);
    magnet.frame = 5;
    MagnetUtils::Update(Step, &magnet, 1, test.world->handleManager, test.world->physicsObjects, test.queue);
    EXPECT_EQ(magnet.frame, 5);
    EXPECT_FLOAT_EQ(magnet.frameTimer, 0.0f);

    test.Add(ItemType::Pinball, {1.5f + magnetObject.size + 0.4f, 1.5f});
    MagnetUtils::Update(Step, &magnet, 1, test.world->handleManager, test.world->physicsObjects, test.queue);
    EXPECT_EQ(magnet.frame, 0);
    EXPECT_NEAR(magnet.frameTimer, 1.0f / 30.0f, 1e-6f);
    MagnetUtils::Update(Step, &magnet, 1, test.world->handleManager, test.world->physicsObjects, test.queue);
    EXPECT_EQ(magnet.frame, 0);
}

} // namespace
} // namespace zq
