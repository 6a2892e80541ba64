/*
 * Checks the bucket's stacking shapes, its interior sensor and its mass. The stacking tests
 * overlap a bucket with a second item, let Box2D find the contacts without moving anything, and
 * search the world's contact list for a touching pair from the stacking group.
 */
#include "../PhysicsTestWorld.h"

#include "world/items/objects/BucketUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// Box2D lets two fixtures with the same positive group collide whatever their category and mask
// bits say.
const int16 StackingGroup = 10;

bool TouchesWithStackingShapes(const PhysicsTestWorld& test)
{
    for (const b2Contact* contact = test.world->physicsWorld->GetContactList(); contact != nullptr;
         contact = contact->GetNext())
    {
        // A contact exists as soon as the bounding boxes overlap, so IsTouching is needed to know
        // that the shapes really meet. Both sides must be in the group, otherwise a box against a
        // stacking shape would count.
        if (contact->IsTouching() && contact->GetFixtureA()->GetFilterData().groupIndex == StackingGroup &&
            contact->GetFixtureB()->GetFilterData().groupIndex == StackingGroup)
        {
            return true;
        }
    }
    return false;
}

struct StackingCase
{
    PhysicsMode::Enum mode;
    ItemType::Enum other;
    bool touch;
};

class BucketStacking : public testing::TestWithParam<StackingCase>
{
};

// An item overlapping a bucket: only another bucket's stacking shapes touch the bucket's.
TEST_P(BucketStacking, ShapesTouchOnlyEachOther)
{
    const StackingCase& c = GetParam();
    PhysicsTestWorld test(c.mode);
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    const PhysicsObject& bucket = test.ObjectOf(test.Add(ItemType::Bucket, {1.0f, 1.0f}));
    // An offset of 0.3 bucket sizes leaves the two items overlapping.
    test.Add(c.other, {1.0f + 0.3f * bucket.size, 1.0f});
    // A step of zero length still finds and evaluates contacts but moves no body, so the overlap
    // is judged exactly as placed.
    test.Physics().Step(0.0f, 1, 1);

    EXPECT_EQ(TouchesWithStackingShapes(test), c.touch);
}

INSTANTIATE_TEST_SUITE_P(Items, BucketStacking,
                         testing::Values(StackingCase{PhysicsMode::SetUp, ItemType::Bucket, true},
                                         StackingCase{PhysicsMode::Simulation, ItemType::Bucket, true},
                                         StackingCase{PhysicsMode::SetUp, ItemType::MediumBox, false},
                                         StackingCase{PhysicsMode::Simulation, ItemType::MediumBox, false}));

TEST(BucketUtils, SimulatedBucketHasItsInteriorSensorAndMass)
{
    PhysicsTestWorld test;
    const PhysicsObject& bucket = test.ObjectOf(test.Add(ItemType::Bucket, {1.0f, 1.0f}));
    int sensors = 0;
    for (const b2Fixture* fixture = bucket.bodies[0]->GetFixtureList(); fixture != nullptr;
         fixture = fixture->GetNext())
    {
        // Only a sensor in group -7 counts, so other fixtures of the bucket do not disturb the
        // total.
        sensors += fixture->IsSensor() && fixture->GetFilterData().groupIndex == -7 ? 1 : 0;
    }
    EXPECT_EQ(sensors, 1);
    EXPECT_FLOAT_EQ(bucket.bodies[0]->GetMass(), 0.5f);
    // The centre of mass lies below the body's origin, at about a fifth of the bucket's size.
    EXPECT_NEAR(bucket.bodies[0]->GetLocalCenter().y, -0.2077f * bucket.size, 1e-6f);
}

} // namespace
} // namespace zq
