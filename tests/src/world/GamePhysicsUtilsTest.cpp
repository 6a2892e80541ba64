/*
 * Checks how GamePhysicsUtils builds and tears down the Box2D world, hands down a debug drawer,
 * rebuilds bodies and joints from records, blends poses for drawing, and detects or stops moving
 * objects. The tests work on a PhysicsTestWorld, which has its Box2D world in place from
 * construction; they add items, step or call a utility, and then compare the item records with the
 * bodies. Records outlive the bodies, so a world can be destroyed and created again from them in a
 * fixed order: world, bodies, joints. The debug drawer is shared state outside any one world,
 * which is why a fixture resets it.
 */
#include "src/world/items/ItemTestHelpers.h"
#include "src/world/items/PhysicsTestWorld.h"

#include "world/GamePhysicsUtils.h"
#include "world/WorldContactListener.h"
#include "world/WorldContactListenerSetUp.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/items/links/RopeUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

TEST(GamePhysicsUtils, EachModeGetsItsOwnListener)
{
    PhysicsTestWorld simulation(PhysicsMode::Simulation);
    // A dynamic_cast on a pointer yields null for a different class, so this checks the listener's
    // actual type and not just its presence.
    EXPECT_NE(dynamic_cast<WorldContactListener*>(simulation.world->contactListener), nullptr);
    PhysicsTestWorld setUp(PhysicsMode::SetUp);
    EXPECT_NE(dynamic_cast<WorldContactListenerSetUp*>(setUp.world->contactListener), nullptr);
    EXPECT_EQ(setUp.Physics().GetGravity().y, -9.8f);
    // With automatic clearing off, Box2D keeps applied forces after a step until ClearForces is
    // called.
    EXPECT_FALSE(setUp.Physics().GetAutoClearForces());
}

TEST(GamePhysicsUtils, DestroyingTwiceDoesNothingMore)
{
    PhysicsTestWorld test;
    GamePhysicsUtils::DestroyWorld(*test.world);
    EXPECT_EQ(test.world->physicsWorld, nullptr);
    EXPECT_EQ(test.world->contactListener, nullptr);
    // Both pointers are null by now, so the second call has to cope with a world that holds
    // nothing.
    GamePhysicsUtils::DestroyWorld(*test.world);
    // Without a Box2D world there is nowhere to put bodies; the call must return and must not
    // create a world of its own.
    GamePhysicsUtils::CreateDynamicPhysics(*test.world, PhysicsMode::Simulation);
    EXPECT_EQ(test.world->physicsWorld, nullptr);
}

// Counts the shapes a world draws, whatever their kind.
class CountingDraw : public b2Draw
{
public:
    void DrawPolygon(const b2Vec2*, int32, const b2Color&) override { ++shapes; }
    void DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) override { ++shapes; }
    void DrawCircle(const b2Vec2&, float, const b2Color&) override { ++shapes; }
    void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override { ++shapes; }
    // Segments, transforms and points leave the count alone, so only polygons and circles raise
    // it.
    void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override {}
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}

    int shapes = 0;
};

// Takes the drawer away again, whatever the test's outcome.
class DebugDraw : public testing::Test
{
protected:
    // The destructor body runs before the members are destroyed, so the pointer is withdrawn while
    // the drawer still exists.
    ~DebugDraw() override { GamePhysicsUtils::SetDebugDraw(nullptr); }

    CountingDraw drawer;
};

TEST_F(DebugDraw, WorldsMadeAfterTheDrawerIsHandedDownDrawTheirShapesWithIt)
{
    GamePhysicsUtils::SetDebugDraw(&drawer);
    // A b2Draw starts with no flags and would then draw nothing; handing it down must switch on
    // shapes and nothing else.
    EXPECT_EQ(drawer.GetFlags(), b2Draw::e_shapeBit);
    {
        PhysicsTestWorld test;
        test.Add(ItemType::SmallBox, {1.0f, 1.0f});
        test.Physics().DebugDraw();
    }
    // The counter is never reset, so the total is kept here and must be unchanged after the second
    // world, made without a drawer, has drawn.
    const int drawn = drawer.shapes;
    EXPECT_GT(drawn, 0);

    GamePhysicsUtils::SetDebugDraw(nullptr);
    PhysicsTestWorld test;
    test.Add(ItemType::SmallBox, {1.0f, 1.0f});
    test.Physics().DebugDraw();
    EXPECT_EQ(drawer.shapes, drawn);
}

// A world rebuilt from its records: bodies for every object and joints for the attached points.
TEST(GamePhysicsUtils, RebuildCreatesBodiesAndAttachmentJoints)
{
    PhysicsTestWorld test;
    PhysicsObject& hook = test.ObjectOf(test.Add(ItemType::Hook, {1.0f, 1.0f}));
    PhysicsObject& box = test.ObjectOf(test.Add(ItemType::SmallBox, {1.0f, 0.5f}));
    // The link is written by hand on both sides: each point names the other object's index and
    // point 0. No joint exists until CreateAttachments reads these records.
    hook.attachments[0].state = AttachmentPoint::StateAttached;
    hook.attachments[0].partnerObject = box.index;
    hook.attachments[0].partnerPoint = 0;
    box.attachmentCount = 1;
    box.attachments[0].bodyIndex = 0;
    box.attachments[0].state = AttachmentPoint::StateAttached;
    box.attachments[0].partnerObject = hook.index;
    box.attachments[0].partnerPoint = 0;

    // The order matters: the old world goes first, CreateWorld supplies the new one, bodies are
    // then built in it, and joints come last because a joint needs both of its bodies.
    GamePhysicsUtils::DestroyWorld(*test.world);
    GamePhysicsUtils::CreateWorld(*test.world, test.goalState, test.goal, test.queue,
                                  PhysicsMode::Simulation);
    GamePhysicsUtils::CreateDynamicPhysics(*test.world, PhysicsMode::Simulation);
    GamePhysicsUtils::CreateAttachments(*test.world);

    EXPECT_EQ(hook.bodyCount, 1);
    EXPECT_EQ(box.bodyCount, 1);
    EXPECT_EQ(test.Physics().GetJointCount(), 1);
    ASSERT_NE(hook.attachments[0].joint, nullptr);
    // One link gives one joint, and both ends hold the same pointer.
    EXPECT_EQ(hook.attachments[0].joint, box.attachments[0].joint);

    GamePhysicsUtils::DestroyDynamicPhysics(*test.world);
    EXPECT_EQ(test.Physics().GetBodyCount(), 0);
    // Box2D destroys a body's joints along with it, so the record's pointer must be cleared or it
    // would dangle. The Box2D world itself stays.
    EXPECT_EQ(hook.attachments[0].joint, nullptr);
}

TEST(GamePhysicsUtils, PosesAreCapturedAfterEachStepAndDrawnBetweenTheLastTwo)
{
    PhysicsTestWorld test;
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::BowlingBall, {1.0f, 2.0f}));
    PhysicsObject& shelf = test.ObjectOf(test.Add(ItemType::Shelf, {2.0f, 1.0f}));
    test.Step(10);
    // Copied between the two Step calls, so it holds the older of the last two poses.
    auto previous = std::make_unique<WorldState>(*test.world);
    test.Step();
    ASSERT_LT(ball.position.y, previous->physicsObjects.objects[ball.index].position.y);
    EXPECT_EQ(ball.position.y, ball.bodies[0]->GetPosition().y);

    auto render = std::make_unique<WorldState>(*test.world);
    const float from = previous->physicsObjects.objects[ball.index].position.y;
    const float to = ball.position.y;
    // The shelf's x now differs in all three worlds: 2 in previous, 5 in the live one and 9 in
    // render. Blending it at t = 0.4 would give 3.2, so a 9 that survives proves it was skipped.
    shelf.position.x = 5.0f;
    for (const float t : {0.0f, 0.4f, 1.0f})
    {
        render->physicsObjects.objects[shelf.index].position.x = 9.0f;
        GamePhysicsUtils::LerpState(*render, *previous, *test.world, t);
        EXPECT_FLOAT_EQ(render->physicsObjects.objects[ball.index].position.y, from + t * (to - from));
        EXPECT_EQ(render->physicsObjects.objects[shelf.index].position.x, 9.0f) << "not a moving object";
    }
}

TEST(GamePhysicsUtils, RopesFirstBodyAloneNeverCountsAsMoving)
{
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    PhysicsObject& rope = test.ObjectOf(test.AddWithoutBodies(ItemType::Rope, {1.0f, 1.0f}));
    b2Body* first = test.AddBox(rope, {1.0f, 1.0f}, 0.01f, b2_dynamicBody);
    b2Body* second = test.AddBox(rope, {1.5f, 1.0f}, 0.01f, b2_dynamicBody);

    first->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    EXPECT_FALSE(GamePhysicsUtils::HasMovingObjects(*test.world));
    // The first body keeps its 1.0 m/s to the end of the test, so each later true result comes
    // from the second body alone. A speed of 0.002 is already enough, linear or angular, and the
    // sign of the spin does not matter.
    second->SetLinearVelocity(b2Vec2(0.0f, 0.002f));
    EXPECT_TRUE(GamePhysicsUtils::HasMovingObjects(*test.world));
    second->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    second->SetAngularVelocity(-0.002f);
    EXPECT_TRUE(GamePhysicsUtils::HasMovingObjects(*test.world));
}

// A rope hanging from a hook: its handle body has no shape in the simulation and falls away.
TEST(GamePhysicsUtils, RopeIsRecordedWhereItsEndAIs)
{
    PhysicsTestWorld test;
    PhysicsObject& hook = test.ObjectOf(test.Add(ItemType::Hook, {1.0f, 2.0f}));
    PhysicsObject& rope = test.ObjectOf(test.Add(ItemType::Rope, {1.0f, 2.0f}));
    // Tie only links the records; the next call makes the joint from them.
    Tie(rope, 0, hook, 0);
    GamePhysicsUtils::CreateAttachments(*test.world);
    const Vec2 tie = AttachmentUtils::GetPosWS(hook, 0);

    test.Step(60);

    const b2Vec2 endA = rope.bodies[RopeUtils::EndABody]->GetPosition();
    // Exact equality is right here, since the recorded position has to be a copy of the end A
    // body's position.
    EXPECT_EQ(rope.position.x, endA.x);
    EXPECT_EQ(rope.position.y, endA.y);
    EXPECT_NEAR(rope.position.y, tie.y, 0.02f);
    EXPECT_LT(rope.bodies[RopeUtils::HandleBody]->GetPosition().y, tie.y - 1.0f);
}

struct RunawayCase
{
    Vec2 position;
    Vec2 velocity;
    float spin;
    bool stopped;
};

class RunawayObjects : public testing::TestWithParam<RunawayCase>
{
};

TEST_P(RunawayObjects, StopOnlyWhenMovingOutsideTheRoom)
{
    const RunawayCase& c = GetParam();
    PhysicsTestWorld test;
    PhysicsObject& box = test.ObjectOf(test.AddWithoutBodies(ItemType::SmallBox, c.position));
    b2Body* body = test.AddBox(box, c.position, 0.05f, b2_dynamicBody);
    body->SetLinearVelocity(b2Vec2(c.velocity.x, c.velocity.y));
    body->SetAngularVelocity(c.spin);

    // No step is taken, so the velocities compared below are exactly those set above unless this
    // call cleared them.
    GamePhysicsUtils::StopRunawayObjects(*test.world);

    const b2Vec2 expected = c.stopped ? b2Vec2(0.0f, 0.0f) : b2Vec2(c.velocity.x, c.velocity.y);
    EXPECT_EQ(body->GetLinearVelocity().x, expected.x);
    EXPECT_EQ(body->GetLinearVelocity().y, expected.y);
    EXPECT_EQ(body->GetAngularVelocity(), c.stopped ? 0.0f : c.spin);
    EXPECT_EQ(body->GetPosition().x, c.position.x);
}

// The limits lie between 6.8 and 6.9 on either side and between -4.2 and -4.3 below. Outside them
// even 0.01 m/s gets a body stopped, spin included, as in the first row. Spin without linear
// motion is left alone, as in the fifth row, and the last row moves at 3 m/s but is still inside.
INSTANTIATE_TEST_SUITE_P(Cases, RunawayObjects,
                         testing::Values(RunawayCase{{6.9f, 1.0f}, {0.01f, 0.0f}, 1.0f, true},
                                         RunawayCase{{-6.9f, 1.0f}, {0.0f, -0.01f}, 0.0f, true},
                                         RunawayCase{{1.0f, -4.3f}, {0.0f, -0.01f}, 0.0f, true},
                                         RunawayCase{{6.9f, 1.0f}, {0.0f, 0.0f}, 0.0f, false},
                                         RunawayCase{{1.0f, -4.3f}, {0.0f, 0.0f}, 2.0f, false},
                                         RunawayCase{{6.8f, -4.2f}, {3.0f, 0.0f}, 0.0f, false}));

} // namespace
} // namespace zq
