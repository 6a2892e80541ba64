#include "play/manipulation/FlippingAnimationUtils.h"

#include "src/play/SetUpWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq
{
namespace
{

class Flip : public testing::Test, public testing::WithParamInterface<bool>
{
protected:
    // Frames of 1/60 s with the controller's zero-length step between them.
    void Run(PhysicsObject& object)
    {
        int frames = 0;
        while (flip.state == FlippingAnimationState::Running && frames < 100)
        {
            FlippingAnimationUtils::Update(1.0f / 60.0f, flip, w.state->world.handleManager,
                                           w.state->world.physicsObjects, w.queue);
            scales.push_back(flip.currentScale);
            mirrors.push_back(object.mirrorX);
            w.Settle();
            ++frames;
        }
    }

    SetUpWorld w;
    FlippingAnimationState flip;
    std::vector<float> scales;
    std::vector<float> mirrors;
};

// A flip that leaves the item overlapping another is undone once, and the undo is kept.
TEST_P(Flip, NarrowsOpensMirroredAndUndoesAColliding)
{
    const bool colliding = GetParam();
    PhysicsObject& item = w.Add(ItemType::MediumBox, {1.0f, 0.5f});
    if (colliding)
    {
        w.Add(ItemType::MediumBox, {1.03f, 0.5f});
    }
    w.Settle();
    FlippingAnimationUtils::Start(flip, item.mirrorX, item.handle);
    EXPECT_FLOAT_EQ(flip.direction, -1.0f);

    Run(item);
    EXPECT_EQ(flip.state, FlippingAnimationState::Finished);
    ASSERT_GE(scales.size(), 6u);
    // The drawing narrows to nothing and opens mirrored over 0.15 s.
    EXPECT_NEAR(scales[2], 0.5f, 1e-4f);
    EXPECT_NEAR(scales[5], -0.5f, 1e-4f);
    // Flipped once 0.075 s have passed, and flipped back by the undo.
    EXPECT_FLOAT_EQ(mirrors[3], 1.0f);
    EXPECT_FLOAT_EQ(mirrors[4], -1.0f);
    int flips = 0;
    for (size_t i = 1; i < mirrors.size(); ++i)
    {
        flips += mirrors[i] != mirrors[i - 1] ? 1 : 0;
    }
    EXPECT_EQ(flips, colliding ? 2 : 1);
    EXPECT_FLOAT_EQ(item.mirrorX, colliding ? 1.0f : -1.0f);
    EXPECT_FLOAT_EQ(flip.currentScale, colliding ? 1.0f : -1.0f);
    EXPECT_EQ(flip.flippedBack, 0);
    EXPECT_EQ(item.stateFlags & PhysicsObject::StateGhost, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Flip, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "IntoAnotherItem" : "IntoFreeSpace"; });

} // namespace
} // namespace zq
