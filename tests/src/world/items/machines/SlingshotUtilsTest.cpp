/*
 * Tests how a slingshot finds, pushes and lets go of the item in its pouch, and how the pouch
 * itself moves. SlingshotWorld builds a whole game state without gravity, so a load's speed comes
 * from the slingshot or from the test. The simulation tests place a body at the pouch, call
 * SlingshotUtils::Update and then step the physics world themselves. The set-up tests drag the
 * pouch with UpdatePos instead and read it back in world coordinates. Sounds are read from the
 * action queue that is handed to these calls.
 */
#include "../PhysicsTestWorld.h"

#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/base/Action.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/Slingshot.h"
#include "world/items/machines/SlingshotUtils.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;
const int32_t FireSound = 38;
const int32_t StretchSound = 39;

// The slingshot finds what lies in its pouch through the whole game state.
class SlingshotWorld
{
public:
    explicit SlingshotWorld(PhysicsMode::Enum physicsMode)
        : state(std::make_unique<GameState>()), mode(physicsMode)
    {
        PhysicsTestWorld::InitializeTemplates();
        GamePhysicsUtils::CreateWorld(*state, queue, mode);
        // With gravity on, the falling load would add to the velocities that the launch test
        // compares to within 1e-3.
        state->world.physicsWorld->SetGravity(b2Vec2(0.0f, 0.0f));
    }
    // The body runs before the members are destroyed, so the physics world is torn down while the
    // state that holds it still exists.
    ~SlingshotWorld() { GamePhysicsUtils::DestroyWorld(state->world); }

    // Builds the item's bodies at once, in this world's mode. A record can move when another item
    // is added, so tests keep the handle and look the record up again, or add the items in an
    // order that leaves their references valid.
    GameItem& Add(ItemType::Enum type, const Vec2& position)
    {
        WorldState& world = state->world;
        const Handle handle = WorldStateUtils::AddNewItem(world, type, position, 0.0f, false)->handle;
        auto* item = static_cast<GameItem*>(world.handleManager.Get(handle));
        PhysicsObjectUtils::CreatePhysics(ObjectOf(*item), *world.physicsWorld, world.handleManager, mode);
        return *item;
    }
    PhysicsObject& ObjectOf(const GameItem& item)
    {
        return state->world.physicsObjects.objects[item.physicsObjectIndex];
    }
    Slingshot& SlingshotOf(Handle handle)
    {
        return *static_cast<Slingshot*>(state->world.handleManager.Get(handle));
    }
    // Copies the queued sounds in the order they were queued; words[0] of such an action is the
    // sound number.
    std::vector<Action> Sounds() const
    {
        std::vector<Action> sounds;
        for (int i = 0; i < queue.count; ++i)
        {
            if (queue.actions[i].type == ActionType::PlaySound)
            {
                sounds.push_back(queue.actions[i]);
            }
        }
        return sounds;
    }

    std::unique_ptr<GameState> state;
    ActionQueue queue;
    const PhysicsMode::Enum mode;
};

class SlingshotLaunch : public testing::TestWithParam<float>
{
};

// The force grows with the mass but less than in proportion, so a heavier load still leaves more
// slowly. Per metre of pull, mass 1 gains 2500 x 0.6 / 1 / 120 = 12.5 m/s in the step, and mass 3
// gains 2500 x 1.2 / 3 / 120 = 8.3 m/s.
TEST_P(SlingshotLaunch, PushesTheLoadHarderTheHeavierItIs)
{
    SlingshotWorld test(PhysicsMode::Simulation);
    const float mass = GetParam();
    // The box first: its record comes before the slingshot's.
    const Handle box = test.Add(ItemType::MediumBox, {0.0f, 0.0f}).handle;
    const Handle slingshot = test.Add(ItemType::Slingshot, {1.5f, 1.0f}).handle;
    Slingshot& record = test.SlingshotOf(slingshot);
    const PhysicsObject& frame = test.ObjectOf(record.head);
    const Vec2 pouch = SlingshotUtils::GetPouchPosWS(record, frame);
    b2Body* load = test.ObjectOf(*static_cast<GameItem*>(test.state->world.handleManager.Get(box))).bodies[0];
    // Update looks for a load at the pouch, so the box is moved exactly there before the call.
    load->SetTransform(b2Vec2(pouch.x, pouch.y), 0.0f);
    // Replaces the mass computed from the box's shape. The centre stays at the body origin and the
    // last value is the rotational inertia.
    b2MassData data = {mass, b2Vec2(0.0f, 0.0f), 1.0f};
    load->SetMassData(&data);

    SlingshotUtils::Update(Step, &record, 1, *test.state, test.queue);
    test.state->world.physicsWorld->Step(Step, 10, 10);

    // The push towards the rest point (-0.01, 0.076) for one step: 2500 x factor x pull / mass x dt.
    const float factor = 0.6f * std::log2(1.0f + mass);
    const b2Vec2 pull(1.5f - 0.01f - pouch.x, 1.0f + 0.076f - pouch.y);
    EXPECT_NEAR(load->GetLinearVelocity().x, 2500.0f * factor * pull.x / mass * Step, 1e-3f);
    EXPECT_NEAR(load->GetLinearVelocity().y, 2500.0f * factor * pull.y / mass * Step, 1e-3f);
    EXPECT_EQ(record.projectile, box);
    // Only the handle stored as projectile is exempt from collision; another handle, here the
    // slingshot's own, still collides.
    EXPECT_FALSE(SlingshotUtils::ShouldCollide(record, box));
    EXPECT_TRUE(SlingshotUtils::ShouldCollide(record, slingshot));
}

// Factors 0.6 and 1.2.
INSTANTIATE_TEST_SUITE_P(Masses, SlingshotLaunch, testing::Values(1.0f, 3.0f));

TEST(SlingshotUtils, FiredItemPassesThroughTheFrame)
{
    SlingshotWorld test(PhysicsMode::Simulation);
    const Handle box = test.Add(ItemType::MediumBox, {0.0f, 0.0f}).handle;
    const Handle slingshot = test.Add(ItemType::Slingshot, {1.5f, 1.0f}).handle;
    Slingshot& record = test.SlingshotOf(slingshot);
    const Vec2 pouch = SlingshotUtils::GetPouchPosWS(record, test.ObjectOf(record.head));
    b2Body* load = test.ObjectOf(*static_cast<GameItem*>(test.state->world.handleManager.Get(box))).bodies[0];
    load->SetTransform(b2Vec2(pouch.x, pouch.y), 0.0f);
    SlingshotUtils::Update(Step, &record, 1, *test.state, test.queue);
    ASSERT_EQ(record.projectile, box);

    // Straight at the frame, which stands 0.05 m right of the item and 0.05 m down.
    load->SetTransform(b2Vec2(1.3f, 0.95f), 0.0f);
    // 3 m/s over 30 steps of 1/120 s is 0.75 m, which takes the box from 1.3 to about 2.05. A box
    // stopped by the frame near 1.55 would not get past 1.7.
    load->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    for (int i = 0; i < 30; ++i)
    {
        test.state->world.physicsWorld->Step(Step, 10, 10);
        // Keeps a force applied before the loop from acting in more than the first step.
        test.state->world.physicsWorld->ClearForces();
    }
    EXPECT_GT(load->GetPosition().x, 1.7f);
}

TEST(SlingshotUtils, EmptyPouchStillFiresButSetsNoProjectile)
{
    SlingshotWorld test(PhysicsMode::Simulation);
    Slingshot& record = test.SlingshotOf(test.Add(ItemType::Slingshot, {1.5f, 1.0f}).handle);
    SlingshotUtils::Update(Step, &record, 1, *test.state, test.queue);
    // The second update shows that firing happens once: the queue still holds a single sound
    // afterwards.
    SlingshotUtils::Update(Step, &record, 1, *test.state, test.queue);
    EXPECT_NE(record.launched, 0);
    EXPECT_EQ(record.projectile, 0u);
    ASSERT_EQ(test.Sounds().size(), 1u);
    EXPECT_EQ(test.Sounds()[0].words[0].intValue, FireSound);
}

TEST(SlingshotUtils, PouchSwingsBackToRest)
{
    SlingshotWorld test(PhysicsMode::Simulation);
    // This record belongs to no item in the world. With launched set, Update has only the pouch to
    // swing, so no bodies are needed.
    Slingshot record = {};
    record.launched = 1;
    record.pouch = {-0.4f, 0.03f};
    float farthestOvershoot = 0.0f;
    for (int i = 0; i < 240; ++i)
    {
        SlingshotUtils::Update(Step, &record, 1, *test.state, test.queue);
        // The rest point has x = -0.01, so adding 0.01 gives the signed distance past it. It
        // starts at -0.39 and turns positive only on an overshoot.
        farthestOvershoot = std::fmax(farthestOvershoot, record.pouch.x + 0.01f);
    }
    // It twangs past the rest point before it settles there.
    EXPECT_GT(farthestOvershoot, 0.05f);
    EXPECT_NEAR(record.pouch.x, -0.01f, 1e-3f);
    EXPECT_NEAR(record.pouch.y, 0.076f, 1e-3f);
}

TEST(SlingshotUtils, PouchStretchesAtMostHalfAMetreAndSoundsAtMostTwiceASecond)
{
    SlingshotWorld test(PhysicsMode::SetUp);
    Slingshot& record = test.SlingshotOf(test.Add(ItemType::Slingshot, {1.5f, 1.0f}).handle);
    PhysicsObject& object = test.ObjectOf(record.head);
    ASSERT_EQ(object.bodyCount, 2);

    // 0.6 s go by before the first drag, more than the half second between two sounds; only 0.1 s
    // go by before the second drag, which must stay silent.
    SlingshotUtils::UpdateSetUpMode(0.6f, &record, 1);
    SlingshotUtils::UpdatePos(record, object, 1, {-0.5f, 1.0f}, test.queue);
    // The drag target lies 2 m left of the slingshot, so the pouch stops at the limit: 1.5 - 0.5 =
    // 1.0 in world x. The pouch body has to follow to the same place.
    EXPECT_NEAR(std::hypot(record.pouch.x, record.pouch.y), SlingshotUtils::MaxStretch, 1e-5f);
    const Vec2 pouch = SlingshotUtils::GetPouchPosWS(record, object);
    EXPECT_NEAR(pouch.x, 1.0f, 1e-5f);
    EXPECT_NEAR(object.bodies[1]->GetPosition().x, pouch.x, 1e-5f);

    SlingshotUtils::UpdateSetUpMode(0.1f, &record, 1);
    SlingshotUtils::UpdatePos(record, object, 1, {1.45f, 1.0f}, test.queue);
    ASSERT_EQ(test.Sounds().size(), 1u);
    EXPECT_EQ(test.Sounds()[0].words[0].intValue, StretchSound);
}

TEST(SlingshotUtils, MirroredPouchKeepsItsPlaceInTheWorld)
{
    SlingshotWorld test(PhysicsMode::SetUp);
    Slingshot& record = test.SlingshotOf(test.Add(ItemType::Slingshot, {1.5f, 1.0f}).handle);
    PhysicsObject& object = test.ObjectOf(record.head);
    object.mirrorX = -1.0f;
    object.angle = 0.5f;
    // The target is (-0.2, 0.2) from the slingshot, about 0.28 m and inside the stretch limit, so
    // it is not shortened. Mirroring and rotation must then cancel out between storing the pouch
    // and reading it back.
    SlingshotUtils::UpdatePos(record, object, 1, {1.3f, 1.2f}, test.queue);
    const Vec2 pouch = SlingshotUtils::GetPouchPosWS(record, object);
    EXPECT_NEAR(pouch.x, 1.3f, 1e-5f);
    EXPECT_NEAR(pouch.y, 1.2f, 1e-5f);
}

} // namespace
} // namespace zq
