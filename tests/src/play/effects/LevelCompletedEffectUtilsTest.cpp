/*
 * Runs the level-completed effect through start, skip and stop, and checks the requested cheer and
 * the confetti quads. The fixture holds the visual state that both the effect and its geometry
 * live in, so Update can pass it with one call.
 */
#include "play/effects/LevelCompletedEffectUtils.h"

#include "play/resources/SoundSystemUtils.h"
#include "world/records/VisualWorldState.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

const int CrowdCheer = 14;

class LevelCompleted : public testing::Test
{
protected:
    // The counts are static and would otherwise include the cheers of earlier tests.
    LevelCompleted() { SoundSystemUtils::ResetRequestCounts(); }

    void Update(float dt)
    {
        LevelCompletedEffectUtils::Update(dt, visual->levelCompletedEffect, *visual, 0, resources, audio);
    }

    std::unique_ptr<VisualWorldState> visual = std::make_unique<VisualWorldState>();
    GameResources resources;
    AudioSystem audio;
};

TEST_F(LevelCompleted, CheersOnceAndThrowsConfettiUntilStopped)
{
    LevelCompletedEffectUtils::Start(visual->levelCompletedEffect, 3, {1.7f, 1.2f});
    EXPECT_EQ(visual->levelCompletedEffect.running, 1);
    // Three steps, 0.9 s together: enough for the burst to go off, and more than one chance to
    // repeat the cheer by mistake.
    Update(0.3f);
    Update(0.3f);
    Update(0.3f);
    EXPECT_EQ(SoundSystemUtils::GetRequestCount(CrowdCheer), 1);
    EXPECT_EQ(visual->confettiQuadCount, 250);
    // The last index of the last quad, 6 * 249 + 5 = 1499; not being zero, it shows that the
    // indices were written to the end.
    EXPECT_NE(visual->confettiIndices[6 * 249 + 5], 0);

    LevelCompletedEffectUtils::Stop(visual->levelCompletedEffect, *visual);
    EXPECT_EQ(visual->levelCompletedEffect.running, 0);
    EXPECT_EQ(visual->confettiQuadCount, 0);
    Update(0.3f);
    EXPECT_EQ(visual->confettiQuadCount, 0);
}

TEST_F(LevelCompleted, SkipBeforeTheFirstUpdateSilencesTheCheer)
{
    LevelCompletedEffectUtils::Start(visual->levelCompletedEffect, 3, {1.7f, 1.2f});
    // Has to come before the first update, which would request the cheer. The confetti still
    // flies.
    LevelCompletedEffectUtils::Skip(visual->levelCompletedEffect);
    Update(0.6f);
    EXPECT_EQ(SoundSystemUtils::GetRequestCount(CrowdCheer), 0);
    EXPECT_EQ(visual->confettiQuadCount, 250);
}

} // namespace
} // namespace zq
