/*
 * Checks when a dart sticks, where its tip and magnetic centre lie, and how it wiggles in set-up
 * mode. A stab handler compares the dart's velocity with the way its tip points; on success it
 * marks the record as stuck and queues the attachment. The wiggle runs on a timer in the record,
 * whose first value follows from the handle, so equal worlds give equal rests.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/objects/Dart.h"
#include "world/items/objects/DartUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq
{
namespace
{

Dart& FirstDart(PhysicsTestWorld& test)
{
    return *RecordsOf<Dart>(test, ItemType::Dart);
}

// A dart from the toolbox hangs tip down; a mirrored one points up.
PhysicsObject& AddDart(PhysicsTestWorld& test, float mirrorX)
{
    PhysicsObject& object = test.ObjectOf(test.AddWithoutBodies(ItemType::Dart, {1.0f, 1.0f}));
    // Mirroring must be set before the physics is built, because the tip fixture is placed
    // according to it.
    object.mirrorX = mirrorX;
    DartUtils::CreatePhysics(object, test.Physics(), test.mode);
    return object;
}

struct StabCase
{
    float mirrorX;
    Vec2 velocity;
    bool sticks;
};

class DartStabs : public testing::TestWithParam<StabCase>
{
};

TEST_P(DartStabs, StickOnlyTipFirst)
{
    const StabCase& c = GetParam();
    PhysicsTestWorld test;
    const PhysicsObject& dart = AddDart(test, c.mirrorX);
    const PhysicsObject& target = test.ObjectOf(test.Add(ItemType::MediumBox, {1.0f, 0.5f}));
    // The tip is the fixture made last, so it comes first in Box2D's list. The group check guards
    // that assumption.
    b2Fixture* tip = dart.bodies[0]->GetFixtureList();
    ASSERT_EQ(tip->GetFilterData().groupIndex, -8);

    DartUtils::HandleStabCollision(FirstDart(test), dart, target, 0, 0, tip, {1.0f, 0.8f}, c.velocity,
                                   {0.0f, -1.0f}, test.queue);

    const std::vector<Action> stabs = ActionsOfType(test, ActionType::AttachSharpObject);
    EXPECT_EQ(FirstDart(test).stuck, c.sticks ? 1 : 0);
    ASSERT_EQ(stabs.size(), c.sticks ? 1u : 0u);
    if (c.sticks)
    {
        EXPECT_EQ(stabs[0].handle, dart.handle);
        EXPECT_FLOAT_EQ(stabs[0].position.y, 0.8f);
        EXPECT_EQ(stabs[0].words[0].intValue, 0);
        // Action words hold plain integers, so the target's handle is cast back before comparing.
        EXPECT_EQ(static_cast<Handle>(stabs[0].words[1].intValue), target.handle);
        EXPECT_EQ(stabs[0].words[2].intValue, 0);
        // The last word carries the full speed, not just the part along the tip: (2, -2) gives
        // about 2.83.
        EXPECT_FLOAT_EQ(stabs[0].words[3].floatValue, Length(c.velocity));
        // Once stuck, the tip must not stab again, so its mask is cleared.
        EXPECT_EQ(tip->GetFilterData().maskBits, 0);
    }
}

// With the tip down, a velocity of (2, -2) is 45 degrees off and sticks, while (2, -1) is about 63
// degrees off and does not. A dart without velocity has no direction and never sticks. Mirroring
// swaps up and down.
INSTANTIATE_TEST_SUITE_P(
    Directions, DartStabs,
    testing::Values(StabCase{1.0f, {0.0f, -2.0f}, true}, StabCase{1.0f, {2.0f, -2.0f}, true},
                    StabCase{1.0f, {2.0f, -1.0f}, false}, StabCase{1.0f, {0.0f, 0.0f}, false},
                    StabCase{1.0f, {0.0f, 2.0f}, false}, StabCase{-1.0f, {0.0f, 2.0f}, true},
                    StabCase{-1.0f, {0.0f, -2.0f}, false}));

TEST(DartUtils, TipAndMagneticCentreFollowTheMirroring)
{
    for (const float mirrorX : {1.0f, -1.0f})
    {
        PhysicsTestWorld test;
        const PhysicsObject& dart = AddDart(test, mirrorX);
        const Vec2 tip = GameItemUtils::GetSharpTipPoint(dart);
        EXPECT_NEAR(tip.x, 1.0f, 1e-5f);
        // The tip lies one dart size from the centre and the magnetic centre 0.3 sizes, both below
        // it when mirrorX is 1 and above it when it is -1.
        EXPECT_NEAR(tip.y, 1.0f - mirrorX * dart.size, 1e-5f);
        const Vec2 centre = GameItemUtils::GetMagneticCenter(dart);
        EXPECT_NEAR(centre.y, 1.0f - mirrorX * 0.3f * dart.size, 1e-5f);
        // The fixture's centre is in body coordinates, so it is turned into a world point before
        // it is compared with the tip.
        const b2Vec2 tipFixture =
            static_cast<const b2CircleShape*>(dart.bodies[0]->GetFixtureList()->GetShape())->m_p;
        EXPECT_NEAR(dart.bodies[0]->GetWorldPoint(tipFixture).y, tip.y, 1e-5f);
    }
}

// The same level gives its darts the same rests on every run, yet different darts rest differently.
TEST(DartUtils, RestBeforeTheFirstWiggleFollowsTheHandle)
{
    PhysicsTestWorld first;
    PhysicsTestWorld second;
    for (PhysicsTestWorld* test : {&first, &second})
    {
        for (int i = 0; i < 3; ++i)
        {
            // Two worlds filled in the same order give matching darts, so any difference in the
            // timers would come from something other than the handle.
            WorldStateUtils::AddNewItem(*test->world, ItemType::Dart, {1.0f, 1.0f}, 0.0f, true);
        }
    }
    const Dart* darts = &FirstDart(first);
    const Dart* again = &FirstDart(second);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(darts[i].wiggleTimer, again[i].wiggleTimer);
        EXPECT_GE(darts[i].wiggleTimer, 3.0f);
        EXPECT_LE(darts[i].wiggleTimer, 10.0f);
    }
    EXPECT_NE(darts[0].wiggleTimer, darts[1].wiggleTimer);
}

TEST(DartUtils, WiggleSwingsOutAndBackThenRests)
{
    PhysicsTestWorld test;
    AddDart(test, 1.0f);
    Dart& dart = FirstDart(test);
    // A rest of 0.05 s ends after about three frames of 1/60 s. The 36 frames last 0.6 s, enough
    // for one whole wiggle and the start of the next rest.
    dart.wiggleTimer = 0.05f;
    Random random;
    float widest = 0.0f;
    bool wiggled = false;
    for (int i = 0; i < 36; ++i)
    {
        DartUtils::UpdateSetUpMode(1.0f / 60.0f, &dart, 1, random);
        wiggled = wiggled || dart.wiggling != 0;
        widest = std::max(widest, dart.wiggleAmount);
    }
    EXPECT_TRUE(wiggled);
    EXPECT_EQ(dart.wiggling, 0);
    // The swing must reach its full amount of 1 and may overshoot by less than a tenth, the size
    // of one frame's advance being the reason to allow any.
    EXPECT_GE(widest, 1.0f);
    EXPECT_LT(widest, 1.1f);
    EXPECT_GE(dart.wiggleTimer, 3.0f);
    EXPECT_LE(dart.wiggleTimer, 10.0f);

    // A stuck dart is skipped altogether: a full second passes, yet its timer of 0.01 s does not
    // even count down.
    dart.stuck = 1;
    dart.wiggleTimer = 0.01f;
    DartUtils::UpdateSetUpMode(1.0f, &dart, 1, random);
    EXPECT_FLOAT_EQ(dart.wiggleTimer, 0.01f);
    EXPECT_EQ(dart.wiggling, 0);
}

} // namespace
} // namespace zq
