/*
 * Runs the toolbox pop-in frame by frame: Display sets the scales to 0 and gives each slot a
 * delay, and Update grows the slots until state.running falls back to 0.
 */
#include "play/toolbox/ToolboxAnimationUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq
{
namespace
{

TEST(ToolboxAnimation, SlotsPopInOneAfterAnotherPastTheirSizeAndSettle)
{
    Toolbox toolbox;
    toolbox.slotCount = 2;
    toolbox.slots[0].scale = 1.0f;
    toolbox.slots[1].scale = 1.0f;
    ToolboxAnimationState state;
    ToolboxAnimationUtils::Display(state, toolbox);
    EXPECT_EQ(state.running, 1);
    EXPECT_EQ(toolbox.slots[0].scale, 0.0f);
    // The second slot waits 0.5 s plus one step of 0.05 s.
    EXPECT_FLOAT_EQ(state.entries[1].delay, 0.55f);

    // At 60 frames a second, 0.5 s is 30 updates and 0.55 s is 33. Counted from 0, these are
    // frames 29 and 32.
    const float dt = 1.0f / 60.0f;
    int firstStart = -1;
    int secondStart = -1;
    float highest = 0.0f;
    int frames = 0;
    // The limit of 120 frames, two seconds, ends the loop even if the animation never does.
    for (; state.running != 0 && frames < 120; ++frames)
    {
        ToolboxAnimationUtils::Update(dt, state, toolbox);
        firstStart = firstStart < 0 && toolbox.slots[0].scale > 0.0f ? frames : firstStart;
        secondStart = secondStart < 0 && toolbox.slots[1].scale > 0.0f ? frames : secondStart;
        highest = std::max(highest, toolbox.slots[0].scale);
    }
    EXPECT_EQ(firstStart, 29) << "after half a second";
    EXPECT_EQ(secondStart, 32) << "three frames later";
    EXPECT_NEAR(highest, 1.3f, 0.02f) << "the overshoot";
    EXPECT_EQ(toolbox.slots[0].scale, 1.0f);
    EXPECT_EQ(toolbox.slots[1].scale, 1.0f);
    EXPECT_EQ(state.entries[1].active, 0);
    EXPECT_LT(frames, 120) << "the pop-in ends";
}

} // namespace
} // namespace zq
