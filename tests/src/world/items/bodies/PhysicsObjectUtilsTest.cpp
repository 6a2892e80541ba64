/*
 * Checks how an object's Box2D bodies are made, queried and destroyed. CreatePhysics builds bodies
 * from the object's type, its size and the mode, so tests that need a special size add the item
 * without bodies, change it and then create the physics. Set-up mode differs from simulation in
 * body types, in additional fixtures and in the return area, which has a body there alone. The
 * remaining tests cover contacts, mass, collision filters and the limit on bodies per object.
 */
#include "../PhysicsTestWorld.h"

#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/physics/CollisionFilters.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// Walks the body's linked list of fixtures, as b2Body offers no count; a body without fixtures
// gives 0.
int FixtureCount(const b2Body* body)
{
    int count = 0;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        ++count;
    }
    return count;
}

// A ball's size in metres and the number of fixtures its body should have in set-up mode.
struct BallSizeCase
{
    float size;
    int fixtures;
};

class BallSelectionCircle : public testing::TestWithParam<BallSizeCase>
{
};

// A size of 0.25 gives a ball of radius 0.9 * 0.25 = 0.225, wider than the 0.2 selection circle,
// so none is added. A size of 0.05 gives 0.045, and the circle comes as a second fixture.
TEST_P(BallSelectionCircle, ComesOnlyBelowTheSmallestTouchTarget)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    PhysicsObject& ball = test.ObjectOf(test.AddWithoutBodies(ItemType::BowlingBall, {1.0f, 1.0f}));
    // The size has to be set before CreatePhysics, which makes the fixtures from it.
    ball.size = GetParam().size;
    PhysicsObjectUtils::CreatePhysics(ball, test.Physics(), test.world->handleManager, PhysicsMode::SetUp);

    ASSERT_EQ(ball.bodyCount, 1);
    // An ASSERT, because the search below steps to the second fixture without testing for null.
    ASSERT_EQ(FixtureCount(ball.bodies[0]), GetParam().fixtures);
    // Mass data is set, not computed from the fixtures.
    EXPECT_FLOAT_EQ(ball.bodies[0]->GetMass(), 7.0f);
    if (GetParam().fixtures == 2)
    {
        // The selection circle is told apart by its category bits, so the test does not depend on
        // the order in which Box2D lists fixtures.
        const b2Fixture* selection = ball.bodies[0]->GetFixtureList();
        if (selection->GetFilterData().categoryBits != 0x0010)
        {
            selection = selection->GetNext();
        }
        // A mask of 0 accepts no category, so the wider circle does not push other items away from
        // a small ball.
        EXPECT_EQ(selection->GetFilterData().maskBits, 0);
        EXPECT_FLOAT_EQ(selection->GetShape()->m_radius, 0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BallSelectionCircle,
                         testing::Values(BallSizeCase{0.25f, 1}, BallSizeCase{0.05f, 2}));

TEST(PhysicsObjectUtils, SceneryIsDynamicInSetUpAndStaticInSimulation)
{
    for (const PhysicsMode::Enum mode : {PhysicsMode::SetUp, PhysicsMode::Simulation})
    {
        PhysicsTestWorld test(mode);
        const PhysicsObject& shelf = test.ObjectOf(test.Add(ItemType::Shelf, {1.0f, 1.0f}));
        const PhysicsObject& hook = test.ObjectOf(test.Add(ItemType::Hook, {2.0f, 1.5f}, 0.3f));
        const b2BodyType expected = mode == PhysicsMode::SetUp ? b2_dynamicBody : b2_staticBody;
        EXPECT_EQ(shelf.bodies[0]->GetType(), expected);
        // In set-up mode the shelf carries one more fixture than in simulation, as the small ball
        // does.
        EXPECT_EQ(FixtureCount(shelf.bodies[0]), mode == PhysicsMode::SetUp ? 2 : 1);
        EXPECT_EQ(hook.bodies[0]->GetType(), expected);
        EXPECT_FLOAT_EQ(hook.bodies[0]->GetPosition().x, 2.0f);
        EXPECT_FLOAT_EQ(hook.bodies[0]->GetAngle(), 0.3f);
    }
}

TEST(PhysicsObjectUtils, ReturnItemAreaExistsOnlyInSetUp)
{
    PhysicsTestWorld simulation(PhysicsMode::Simulation);
    EXPECT_EQ(simulation.ObjectOf(simulation.Add(ItemType::ReturnItemArea, {0.0f, 0.0f})).bodyCount, 0);

    PhysicsTestWorld setUp(PhysicsMode::SetUp);
    const PhysicsObject& area = setUp.ObjectOf(setUp.Add(ItemType::ReturnItemArea, {3.0f, 2.0f}));
    ASSERT_EQ(area.bodyCount, 1);
    // The item was added at (3, 2), yet its body stands at (1.705, -0.5): the area has a fixed
    // place and ignores the item's position.
    EXPECT_FLOAT_EQ(area.bodies[0]->GetPosition().x, 1.705f);
    EXPECT_FLOAT_EQ(area.bodies[0]->GetPosition().y, -0.5f);
    EXPECT_EQ(area.bodies[0]->GetFixtureList()->GetFilterData().categoryBits, 0x0100);
}

TEST(PhysicsObjectUtils, CollidingWithAnotherLooksOnlyAtTheFirstFixture)
{
    PhysicsTestWorld test;
    PhysicsObject& a = test.ObjectOf(test.AddWithoutBodies(ItemType::MediumBox, {1.0f, 1.0f}));
    test.AddBox(a, {1.0f, 1.0f}, 0.1f, b2_staticBody);
    // The boxes reach 0.1 from their centres, which are 0.15 apart, so they overlap by 0.05.
    PhysicsObject& b = test.ObjectOf(test.AddWithoutBodies(ItemType::MediumBox, {1.0f, 1.15f}));
    test.AddBox(b, {1.0f, 1.15f}, 0.1f, b2_dynamicBody);
    // Box2D finds contacts during a step; before it, neither body has one.
    test.Step();

    ASSERT_TRUE(PhysicsObjectUtils::IsColliding(a));
    ASSERT_TRUE(PhysicsObjectUtils::IsColliding(b));
    const b2Contact* contact = a.bodies[0]->GetContactList()->contact;
    const bool aIsFirst = contact->GetFixtureA()->GetBody() == a.bodies[0];
    // Box2D decides which fixture of a contact comes first. The query compares its second argument
    // with that first fixture, so for one touching pair it says yes in one order of arguments and
    // no in the other.
    EXPECT_EQ(PhysicsObjectUtils::IsCollidingWithAnother(a, b), !aIsFirst);
    EXPECT_EQ(PhysicsObjectUtils::IsCollidingWithAnother(b, a), aIsFirst);
}

TEST(PhysicsObjectUtils, NonCollidableObjectIsStaticAndTouchesNothing)
{
    PhysicsTestWorld test;
    PhysicsObject& box = test.ObjectOf(test.Add(ItemType::MediumBox, {1.0f, 1.0f}));
    PhysicsObjectUtils::SetNonCollidable(box);

    EXPECT_EQ(box.bodies[0]->GetType(), b2_staticBody);
    const b2Filter filter = box.bodies[0]->GetFixtureList()->GetFilterData();
    // With category and mask both 0 the fixture matches no other filter, in whichever direction
    // the pair is tested.
    EXPECT_EQ(filter.categoryBits, 0);
    EXPECT_EQ(filter.maskBits, 0);
}

TEST(PhysicsObjectUtils, DestroyPhysicsForgetsBodiesAndJoints)
{
    PhysicsTestWorld test;
    PhysicsObject& box = test.ObjectOf(test.Add(ItemType::MediumBox, {1.0f, 1.0f}));
    test.AddBox(box, {2.0f, 1.0f}, 0.1f, b2_dynamicBody);
    // The added box has sides of 0.2 and so a mass of 0.2 * 0.2 = 0.04 at density 1; GetMass has
    // to sum over both bodies.
    EXPECT_NEAR(PhysicsObjectUtils::GetMass(box), box.bodies[0]->GetMass() + 0.04f, 1e-5f);
    EXPECT_EQ(PhysicsObjectUtils::GetBodyIndex(box, box.bodies[1]), 1);

    PhysicsObjectUtils::DestroyPhysics(box);

    EXPECT_EQ(box.bodyCount, 0);
    EXPECT_EQ(test.Physics().GetBodyCount(), 0);
    // With no bodies left the sum is empty, so the mass is 0 and no destroyed body is read.
    EXPECT_EQ(PhysicsObjectUtils::GetMass(box), 0.0f);
}

TEST(PhysicsObjectUtils, AddBodyRefusesASeventeenthBody)
{
    PhysicsTestWorld test;
    PhysicsObject& object = test.ObjectOf(test.AddWithoutBodies(ItemType::MediumBox, {1.0f, 1.0f}));
    for (int i = 0; i < PhysicsObject::MaxBodies; ++i)
    {
        test.AddBox(object, {1.0f, 1.0f + static_cast<float>(i)}, 0.05f, b2_dynamicBody);
    }
    b2BodyDef def;
    // The object is full at sixteen bodies. AddBody then destroys the body it was given, as the
    // world's count below shows, so a caller must not use that pointer after a false result.
    EXPECT_FALSE(PhysicsObjectUtils::AddBody(object, test.Physics().CreateBody(&def)));
    EXPECT_EQ(object.bodyCount, PhysicsObject::MaxBodies);
    EXPECT_EQ(test.Physics().GetBodyCount(), PhysicsObject::MaxBodies);
}

} // namespace
} // namespace zq
