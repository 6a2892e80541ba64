#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/math/GameMath.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"

#include <gtest/gtest.h>

#include <box2d/b2_revolute_joint.h>

#include <cmath>

namespace zq
{
namespace
{

const float BoxSize = 0.08f;

// The rope's centre line: up the left side, over the disc, down the right side.
b2Vec2 AlongDrape(const PhysicsObject& pulley, float side, float distance)
{
    const float radius = pulley.size + 0.035f;
    const float arc = Pi * radius;
    const b2Vec2 centre(pulley.position.x, pulley.position.y);
    if (distance < side)
    {
        return centre + b2Vec2(-radius, distance - side);
    }
    if (distance < side + arc)
    {
        const float turn = (distance - side) / radius;
        return centre + b2Vec2(-radius * std::cos(turn), radius * std::sin(turn));
    }
    return centre + b2Vec2(radius, side + arc - distance);
}

PhysicsObject& ObjectOfHandle(PhysicsTestWorld& test, Handle handle)
{
    return test.ObjectOf(*static_cast<GameItem*>(test.world->handleManager.Get(handle)));
}

// A rope of 0.9 m laid along the drape over the pulley; its ends are tied by the caller.
Handle DrapeRope(PhysicsTestWorld& test, const PhysicsObject& pulley)
{
    const float length = 0.9f;
    const float side = 0.5f * (length - Pi * (pulley.size + 0.035f));
    GameItem& ropeItem = test.AddWithoutBodies(ItemType::Rope, {0.0f, 0.0f});
    Rope& rope = reinterpret_cast<Rope&>(ropeItem);
    rope.endOffset = {length, 0.0f};
    PhysicsObject& ropeObject = test.ObjectOf(ropeItem);
    RopeUtils::CreatePhysics(rope, ropeObject, test.Physics(), test.mode);
    const int chainCount = ropeObject.bodyCount - 1;
    for (int i = 0; i < chainCount; ++i)
    {
        b2Body* link = ropeObject.bodies[RopeUtils::GetChainBody(i, chainCount)];
        link->SetTransform(AlongDrape(pulley, side, length * i / (chainCount - 1)), 0.0f);
    }
    return ropeItem.handle;
}

// An item of the type hung from the rope end body, its centre the given distance below the end.
Handle HangFromEnd(PhysicsTestWorld& test, Handle ropeHandle, int endBody, ItemType::Enum type, float size,
                   float below)
{
    const b2Vec2 end = ObjectOfHandle(test, ropeHandle).bodies[endBody]->GetPosition();
    GameItem& item = test.AddWithoutBodies(type, {end.x, end.y - below});
    const Handle handle = item.handle;
    if (size > 0.0f)
    {
        test.ObjectOf(item).size = size;
    }
    PhysicsObjectUtils::CreatePhysics(test.ObjectOf(item), test.Physics(), test.world->handleManager,
                                      test.mode);
    b2Body* endLink = ObjectOfHandle(test, ropeHandle).bodies[endBody];
    b2RevoluteJointDef tie;
    tie.Initialize(endLink, ObjectOfHandle(test, handle).bodies[0], endLink->GetPosition());
    test.Physics().CreateJoint(&tie);
    return handle;
}

// Links of the rope lying on the top half of the disc.
int LinksOnTop(const PhysicsObject& rope, const PhysicsObject& pulley)
{
    int count = 0;
    for (int i = 1; i < rope.bodyCount; ++i)
    {
        const b2Vec2 d = rope.bodies[i]->GetPosition() - b2Vec2(pulley.position.x, pulley.position.y);
        count += d.y > 0.0f && d.Length() < pulley.size + 0.06f ? 1 : 0;
    }
    return count;
}

// A pulley of the size the world sprite page gives it.
Handle AddPulley(PhysicsTestWorld& test)
{
    const Handle handle = test.Add(ItemType::Pulley, {1.7f, 1.5f}).handle;
    EXPECT_NEAR(ObjectOfHandle(test, handle).size, 0.0633f, 0.0001f);
    return handle;
}

class PulleyLoad : public testing::TestWithParam<bool>
{
};

// The rope's links run over the disc: equal boxes hang level, a heavier one sinks.
TEST_P(PulleyLoad, RopeOverItBalancesOnlyEqualWeights)
{
    const bool equal = GetParam();
    PhysicsTestWorld test;
    const Handle pulleyHandle = AddPulley(test);
    const Handle rope = DrapeRope(test, ObjectOfHandle(test, pulleyHandle));
    const float leftSize = equal ? BoxSize : 1.5f * BoxSize;
    const Handle left =
        HangFromEnd(test, rope, RopeUtils::EndABody, ItemType::MediumBox, leftSize, leftSize + 0.04f);
    const Handle right =
        HangFromEnd(test, rope, RopeUtils::EndBBody, ItemType::MediumBox, BoxSize, BoxSize + 0.04f);
    const float startY = ObjectOfHandle(test, right).bodies[0]->GetPosition().y;

    // The heavier box pulls the rope off the disc within a few tenths of a second.
    test.Step(equal ? 120 : 30);

    const float leftY = ObjectOfHandle(test, left).bodies[0]->GetPosition().y;
    const float rightY = ObjectOfHandle(test, right).bodies[0]->GetPosition().y;
    if (equal)
    {
        EXPECT_GE(LinksOnTop(ObjectOfHandle(test, rope), ObjectOfHandle(test, pulleyHandle)), 3);
        EXPECT_NEAR(leftY, rightY, 0.03f);
        // The links stretch a little under the load.
        EXPECT_NEAR(rightY, startY, 0.15f);
    }
    else
    {
        EXPECT_LT(leftY, rightY - 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Weights, PulleyLoad, testing::Bool());

// A rope tied to a fixed point on one side carries a bucket of 0.5 kg on the other: the bucket bounces
// on the springy links but the rope stays on the disc.
TEST(PulleyUtils, CarriesABucketHungFromAFixedRope)
{
    PhysicsTestWorld test;
    const Handle pulley = AddPulley(test);
    const Handle rope = DrapeRope(test, ObjectOfHandle(test, pulley));
    b2Body* endA = ObjectOfHandle(test, rope).bodies[RopeUtils::EndABody];
    b2BodyDef fixedDef;
    fixedDef.position = endA->GetPosition();
    b2Body* fixed = test.Physics().CreateBody(&fixedDef);
    b2RevoluteJointDef tie;
    tie.Initialize(fixed, endA, endA->GetPosition());
    test.Physics().CreateJoint(&tie);
    const Handle bucket = HangFromEnd(test, rope, RopeUtils::EndBBody, ItemType::Bucket, 0.0f, 0.26f);
    const b2Body& bucketBody = *ObjectOfHandle(test, bucket).bodies[0];
    ASSERT_FLOAT_EQ(bucketBody.GetMass(), 0.5f);
    const float startY = bucketBody.GetPosition().y;

    float lowest = startY;
    for (int step = 0; step < 240; ++step)
    {
        test.Step();
        lowest = std::fmin(lowest, bucketBody.GetPosition().y);
    }

    EXPECT_GT(lowest, startY - 0.3f);
    EXPECT_GE(LinksOnTop(ObjectOfHandle(test, rope), ObjectOfHandle(test, pulley)), 1);
}

} // namespace
} // namespace zq
