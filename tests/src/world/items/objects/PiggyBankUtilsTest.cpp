/*
 * Checks how a piggy bank breaks: the bodies it turns into, the forces on its shards, its sound
 * and the time counted afterwards. Some tests call the break directly, while the landing test lets
 * the physics world queue break actions and carries them out after each step through
 * ProcessBreaks. After a break, body 0 is the old bank, body 1 a piece that gets no force and
 * bodies 2 to 4 the flying shards. Sounds are checked as actions in the world's shared queue.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/GameItemUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/objects/PiggyBank.h"
#include "world/items/objects/PiggyBankUtils.h"
#include "world/physics/CollisionFilters.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;
const int32_t BreakSound = 32;

int CountBreakSounds(const PhysicsTestWorld& test)
{
    int count = 0;
    for (const Action& action : ActionsOfType(test, ActionType::PlaySound))
    {
        count += action.words[0].intValue == BreakSound ? 1 : 0;
    }
    return count;
}

// Carries out the break actions queued so far, as the simulation step does.
void ProcessBreaks(PhysicsTestWorld& test)
{
    // The loop does not empty the queue, so an action still in it is carried out again by a later
    // call. Breaking a bank twice must therefore change nothing.
    for (const Action& action : ActionsOfType(test, ActionType::BreakItem))
    {
        auto* item = static_cast<GameItem*>(test.world->handleManager.Get(action.handle));
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(item, nullptr);
        GameItemUtils::Break(*item, test.ObjectOf(*item),
                             {action.words[0].floatValue, action.words[1].floatValue}, test.queue);
    }
}

// The factors fit 2 + impulse / 9 with a cap of 4: an impulse of 9 gives 3, 17.1 gives 3.9, and
// both 18 and 100 give 4.
struct ShardCase
{
    float impulse;
    float factor;
};

class PiggyBankShards : public testing::TestWithParam<ShardCase>
{
};

// Without gravity each shard's velocity after one step shows the force it was given.
TEST_P(PiggyBankShards, FlyWithAFactorOfTwoToFour)
{
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    GameItem& item = test.Add(ItemType::PiggyBank, {1.0f, 1.0f}, 0.4f);
    PhysicsObject& object = test.ObjectOf(item);
    PiggyBankUtils::Break(*RecordsOf<PiggyBank>(test, ItemType::PiggyBank), object,
                          {0.0f, GetParam().impulse}, test.queue);
    ASSERT_EQ(object.bodyCount, 5);
    test.Step();

    // Not unit vectors: the factor scales them as they stand, so with factor 3 the first shard
    // gets the force (-3, 3).
    const b2Vec2 directions[] = {b2Vec2(-1.0f, 1.0f), b2Vec2(0.1f, 2.0f), b2Vec2(0.8f, 1.3f)};
    for (int i = 0; i < 3; ++i)
    {
        const b2Body& shard = *object.bodies[2 + i];
        // A body starting at rest has v = F / m * Step after one step, so F = m / Step * v.
        const b2Vec2 force = shard.GetMass() / Step * shard.GetLinearVelocity();
        EXPECT_NEAR(force.x, GetParam().factor * directions[i].x, 1e-3f);
        EXPECT_NEAR(force.y, GetParam().factor * directions[i].y, 1e-3f);
    }
    // Body 1 is the piece that gets no force, so without gravity it stays at rest.
    EXPECT_FLOAT_EQ(object.bodies[1]->GetLinearVelocity().Length(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Impulses, PiggyBankShards,
                         testing::Values(ShardCase{0.0f, 2.0f}, ShardCase{9.0f, 3.0f}, ShardCase{17.1f, 3.9f},
                                         ShardCase{18.0f, 4.0f}, ShardCase{100.0f, 4.0f}));

TEST(PiggyBankUtils, BrokenBankIsAStaticGhostWithFourDebrisPieces)
{
    PhysicsTestWorld test;
    GameItem& item = test.Add(ItemType::PiggyBank, {1.0f, 1.0f}, 0.4f);
    PhysicsObject& object = test.ObjectOf(item);
    ASSERT_EQ(object.bodyCount, 1);
    EXPECT_FLOAT_EQ(object.bodies[0]->GetMass(), 1.0f);
    PiggyBankUtils::Break(*RecordsOf<PiggyBank>(test, ItemType::PiggyBank), object, {0.0f, 5.0f}, test.queue);

    EXPECT_EQ(object.flags & PhysicsObject::FlagMoving, 0);
    EXPECT_FLOAT_EQ(object.angle, 0.0f);
    EXPECT_EQ(object.bodies[0]->GetType(), b2_staticBody);
    // With an empty mask the old body no longer collides with the pieces that start inside it.
    EXPECT_EQ(object.bodies[0]->GetFixtureList()->GetFilterData().maskBits, 0);
    for (int i = 1; i < object.bodyCount; ++i)
    {
        const b2Body& piece = *object.bodies[i];
        EXPECT_EQ(piece.GetType(), b2_dynamicBody);
        EXPECT_FLOAT_EQ(piece.GetAngle(), 0.0f);
        EXPECT_EQ(piece.GetFixtureList()->GetFilterData().groupIndex, CollisionFilters::Debris->groupIndex);
        EXPECT_EQ(PhysicsObjectUtils::GetPhysicsObject(object.bodies[i]), &object);
    }
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].words[0].intValue, BreakSound);
    EXPECT_FLOAT_EQ(sounds[0].words[1].floatValue, 0.5f);
    EXPECT_FLOAT_EQ(sounds[0].position.x, 1.0f);
}

// A bank set down on the floor stays whole; one dropped from a height breaks on landing, once.
TEST(PiggyBankUtils, HardLandingBreaksItOnceWithItsSound)
{
    PhysicsTestWorld test;
    test.Add(ItemType::WorldBound, {0.0f, 0.0f});
    // Handles are kept instead of references, and each check looks the item up afresh.
    const Handle resting = test.Add(ItemType::PiggyBank, {1.0f, 0.11f}).handle;
    const Handle dropped = test.Add(ItemType::PiggyBank, {2.5f, 1.8f}).handle;
    for (int i = 0; i < 240; ++i)
    {
        test.Step();
        ProcessBreaks(test);
    }
    // The written return type makes the lambda return a reference; a deduced one would copy the
    // object.
    const auto objectOf = [&test](Handle handle) -> const PhysicsObject&
    { return test.ObjectOf(*static_cast<GameItem*>(test.world->handleManager.Get(handle))); };
    EXPECT_EQ(objectOf(resting).bodyCount, 1);
    EXPECT_EQ(objectOf(resting).stateFlags & PhysicsObject::StateBroken, 0);
    EXPECT_EQ(objectOf(dropped).bodyCount, 5);
    EXPECT_NE(objectOf(dropped).stateFlags & PhysicsObject::StateBroken, 0);
    EXPECT_EQ(CountBreakSounds(test), 1);
}

TEST(PiggyBankUtils, BurstTimeCountsOnlyAfterBreakingAndStopsAfterAFifthOfASecond)
{
    PhysicsTestWorld test;
    GameItem& item = test.Add(ItemType::PiggyBank, {1.0f, 1.0f});
    PhysicsObject& object = test.ObjectOf(item);
    PiggyBank& piggyBank = *RecordsOf<PiggyBank>(test, ItemType::PiggyBank);
    // The bank is still whole, so this update must not count.
    PiggyBankUtils::Update(0.1f, &piggyBank, 1, test.world->physicsObjects);
    EXPECT_FLOAT_EQ(piggyBank.timeSinceBreaking, 0.0f);

    GameItemUtils::Break(item, object, {0.0f, 4.0f}, test.queue);
    // The limit is tested before the time is added: 0 becomes 0.15, then 0.3, and the other three
    // updates find it past 0.2 and leave it. The result is thus 0.3, neither 0.2 nor 0.75.
    for (int i = 0; i < 5; ++i)
    {
        PiggyBankUtils::Update(0.15f, &piggyBank, 1, test.world->physicsObjects);
    }
    EXPECT_FLOAT_EQ(piggyBank.timeSinceBreaking, 0.3f);
}

} // namespace
} // namespace zq
