#include "ItemTestHelpers.h"
#include "PhysicsTestWorld.h"

#include "world/base/GameMath.h"
#include "world/items/PhysicsObjectUtils.h"
#include "world/items/Rope.h"
#include "world/items/RopeUtils.h"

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

// A rope draped over the pulley with a box hung from each end.
struct HangingPair
{
    const PhysicsObject* rope;
    const PhysicsObject* left;
    const PhysicsObject* right;
};

HangingPair HangOverPulley(PhysicsTestWorld& test, const PhysicsObject& pulley, float leftBoxSize)
{
    const float length = 0.9f;
    const float side = 0.5f * (length - Pi * (pulley.size + 0.035f));
    GameItem& ropeItem = test.AddWithoutBodies(ItemType::Rope, {0.0f, 0.0f});
    Rope& rope = reinterpret_cast<Rope&>(ropeItem);
    rope.endOffset = {length, 0.0f};
    const Handle ropeHandle = ropeItem.handle;
    PhysicsObject& ropeObject = test.ObjectOf(ropeItem);
    RopeUtils::CreatePhysics(rope, ropeObject, test.Physics(), test.mode);
    const int chainCount = ropeObject.bodyCount - 1;
    for (int i = 0; i < chainCount; ++i)
    {
        b2Body* link = ropeObject.bodies[RopeUtils::GetChainBody(i, chainCount)];
        link->SetTransform(AlongDrape(pulley, side, length * i / (chainCount - 1)), 0.0f);
    }

    const auto objectOf = [&test](Handle handle) -> PhysicsObject&
    { return test.ObjectOf(*static_cast<GameItem*>(test.world->handleManager.Get(handle))); };
    const int ends[] = {RopeUtils::EndABody, RopeUtils::EndBBody};
    const float sizes[] = {leftBoxSize, BoxSize};
    Handle boxes[2];
    for (int i = 0; i < 2; ++i)
    {
        const b2Vec2 end = objectOf(ropeHandle).bodies[ends[i]]->GetPosition();
        GameItem& box = test.AddWithoutBodies(ItemType::MediumBox, {end.x, end.y - sizes[i] - 0.04f});
        boxes[i] = box.handle;
        test.ObjectOf(box).size = sizes[i];
        PhysicsObjectUtils::CreatePhysics(test.ObjectOf(box), test.Physics(), test.world->handleManager,
                                          test.mode);
        b2Body* endBody = objectOf(ropeHandle).bodies[ends[i]];
        b2RevoluteJointDef tie;
        tie.Initialize(endBody, test.ObjectOf(box).bodies[0], endBody->GetPosition());
        test.Physics().CreateJoint(&tie);
    }
    return {&objectOf(ropeHandle), &objectOf(boxes[0]), &objectOf(boxes[1])};
}

class PulleyLoad : public testing::TestWithParam<bool>
{
};

// The rope's links run over the disc: equal boxes hang level, a heavier one sinks.
TEST_P(PulleyLoad, RopeOverItBalancesOnlyEqualWeights)
{
    const bool equal = GetParam();
    PhysicsTestWorld test;
    GameItem& pulleyItem = test.AddWithoutBodies(ItemType::Pulley, {1.7f, 1.5f});
    test.ObjectOf(pulleyItem).size = 0.1f;
    PhysicsObjectUtils::CreatePhysics(test.ObjectOf(pulleyItem), test.Physics(), test.world->handleManager,
                                      test.mode);
    const Handle pulleyHandle = pulleyItem.handle;
    const HangingPair pair =
        HangOverPulley(test, test.ObjectOf(pulleyItem), equal ? BoxSize : 1.5f * BoxSize);
    const PhysicsObject& pulley =
        test.ObjectOf(*static_cast<GameItem*>(test.world->handleManager.Get(pulleyHandle)));
    const float startY = pair.right->bodies[0]->GetPosition().y;

    // The heavier box takes the rope off the disc within a few tenths of a second.
    // The heavier box pulls the rope off the disc within a few tenths of a second.
    test.Step(equal ? 120 : 30);

    const float leftY = pair.left->bodies[0]->GetPosition().y;
    const float rightY = pair.right->bodies[0]->GetPosition().y;
    // Links lying on the top of the disc.
    int linksOnTop = 0;
    for (int i = 1; i < pair.rope->bodyCount; ++i)
    {
        const b2Vec2 d = pair.rope->bodies[i]->GetPosition() - b2Vec2(pulley.position.x, pulley.position.y);
        linksOnTop += d.y > 0.0f && d.Length() < pulley.size + 0.06f ? 1 : 0;
    }
    if (equal)
    {
        EXPECT_GE(linksOnTop, 3);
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

} // namespace
} // namespace zq
