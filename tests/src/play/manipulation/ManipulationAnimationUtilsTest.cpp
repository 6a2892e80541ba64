/*
 * Steps the scale pulses shown when an item is added, removed, selected or deselected, without a
 * world or any drawing. A start call puts the pulse into a state, and each update advances it by a
 * time step and writes the item and highlight scales. The pulse returns to idle once its time is
 * over; a removal also queues an action that names the item.
 */
#include "play/manipulation/ManipulationAnimationUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// No item stands behind this handle; the pulse just stores it and gives it back in the queued
// action.
const Handle Item = 0x04001001u;

TEST(ManipulationAnimation, AddingPulseFollowsItsCurveOverAThirdOfASecond)
{
    ManipulationAnimationState pulse;
    ActionQueue queue;
    ManipulationAnimationUtils::StartAdding(pulse, Item);
    EXPECT_FLOAT_EQ(pulse.itemScale, 0.0f);
    const float times[] = {0.0f, 0.18f, 0.24f};
    const float scales[] = {0.6f, 1.15f, 0.9f};
    float elapsed = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Update takes a step and not a time, so the elapsed time is subtracted: the steps are 0,
        // 0.18 and 0.06 s. The first, of zero length, already lifts the scale from 0 to 0.6.
        ManipulationAnimationUtils::Update(0.3f * times[i] / 0.3f - elapsed, pulse, queue);
        elapsed = times[i];
        EXPECT_NEAR(pulse.itemScale, scales[i], 1e-4f) << times[i];
        EXPECT_FLOAT_EQ(pulse.highlightScale, pulse.itemScale);
    }
    // 0.24 + 0.07 = 0.31 s, just past the pulse's 0.3 s.
    ManipulationAnimationUtils::Update(0.07f, pulse, queue);
    EXPECT_EQ(pulse.state, ManipulationAnimationState::Idle);
    EXPECT_FLOAT_EQ(pulse.itemScale, 1.0f);
    EXPECT_EQ(queue.count, 0);
}

TEST(ManipulationAnimation, RemovalShrinksAndAsksForTheRemovalAfterItsTime)
{
    ManipulationAnimationState pulse;
    ActionQueue queue;
    ManipulationAnimationUtils::StartRemoving(pulse, Item);
    ManipulationAnimationUtils::Update(0.075f, pulse, queue);
    EXPECT_FLOAT_EQ(pulse.itemScale, 0.6f);
    // 0.075 + 0.074 = 0.149 s is still short of 0.15 s, so nothing is queued; the next 0.002 s
    // crosses it.
    ManipulationAnimationUtils::Update(0.074f, pulse, queue);
    EXPECT_EQ(queue.count, 0);
    ManipulationAnimationUtils::Update(0.002f, pulse, queue);
    ASSERT_EQ(queue.count, 1);
    EXPECT_EQ(queue.actions[0].type, ActionType::RemovalAnimationEnded);
    EXPECT_EQ(queue.actions[0].handle, Item);
    EXPECT_EQ(pulse.state, ManipulationAnimationState::Idle);
    EXPECT_EQ(pulse.handle, 0u);
}

TEST(ManipulationAnimation, RemovalDuringTheAddWaitsForTheAddToFinish)
{
    ManipulationAnimationState pulse;
    ActionQueue queue;
    ManipulationAnimationUtils::StartAdding(pulse, Item);
    // A different handle shows that the waiting removal keeps its own item and doesn't reuse the
    // added one.
    ManipulationAnimationUtils::StartRemoving(pulse, Item + 1);
    EXPECT_EQ(pulse.state, ManipulationAnimationState::AddingThenRemoving);
    ManipulationAnimationUtils::Update(0.3f, pulse, queue);
    EXPECT_EQ(pulse.state, ManipulationAnimationState::Removing);
    ManipulationAnimationUtils::Update(0.15f, pulse, queue);
    ASSERT_EQ(queue.count, 1);
    EXPECT_EQ(queue.actions[0].handle, Item + 1);
}

TEST(ManipulationAnimation, SelectionGrowsTheMarkerAndDeselectionShrinksIt)
{
    ManipulationAnimationState pulse;
    ActionQueue queue;
    ManipulationAnimationUtils::StartSelection(pulse, Item);
    EXPECT_FLOAT_EQ(pulse.highlightScale, 0.6f);
    // Half of the 0.1 s gives the midpoint between 0.6 and 1.0.
    ManipulationAnimationUtils::Update(0.05f, pulse, queue);
    EXPECT_FLOAT_EQ(pulse.highlightScale, 0.8f);
    ManipulationAnimationUtils::Update(0.05f, pulse, queue);
    EXPECT_EQ(pulse.state, ManipulationAnimationState::Idle);
    EXPECT_FLOAT_EQ(pulse.highlightScale, 1.0f);

    ManipulationAnimationUtils::StartDeselection(pulse, Item);
    ManipulationAnimationUtils::Update(0.035f, pulse, queue);
    EXPECT_FLOAT_EQ(pulse.highlightScale, 0.8f);
    ManipulationAnimationUtils::Update(0.04f, pulse, queue);
    EXPECT_EQ(pulse.state, ManipulationAnimationState::Idle);
}

} // namespace
} // namespace zq
