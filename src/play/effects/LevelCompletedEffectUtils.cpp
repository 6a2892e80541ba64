/*
 * Runs a celebration built on one confetti burst. Start clears the effect and queues the burst;
 * each update then advances the confetti and copies its quads into the visual state, until Stop
 * withdraws them. The running flag gates both Update and Stop, which do nothing while it is zero.
 */
#include "play/effects/LevelCompletedEffectUtils.h"

#include "play/effects/ConfettiEffectUtils.h"
#include "play/resources/SoundSystemUtils.h"
#include "world/records/VisualWorldState.h"

#include <cstring>
#include <type_traits>

namespace zq
{

namespace
{

const int CrowdCheer = 14;

} // namespace

void LevelCompletedEffectUtils::Start(LevelCompletedEffect& effect, int, const Vec2& position)
{
    static_assert(std::is_trivially_copyable<LevelCompletedEffect>::value, "the effect is plain data");
    // Zeroing also empties the burst and particle counts that StartBurst appends to, and lets the
    // cheer play again after a restart.
    std::memset(&effect, 0, sizeof(effect));
    effect.running = 1;
    ConfettiEffectUtils::StartBurst(effect.confetti, position);
}

void LevelCompletedEffectUtils::Update(float dt, LevelCompletedEffect& effect, VisualWorldState& visual,
                                       int backgroundIndex, const GameResources& resources,
                                       AudioSystem& audio)
{
    if (effect.running == 0)
    {
        return;
    }
    if (effect.cheerPlayed == 0)
    {
        SoundSystemUtils::Play(CrowdCheer, 1.0f, Vec2{0.0f, 0.0f}, audio);
        effect.cheerPlayed = 1;
    }
    ConfettiEffectUtils::Update(dt, effect.confetti, backgroundIndex);
    // Read after the confetti update, which can add pieces, so the count matches the geometry
    // written next.
    visual.confettiQuadCount = effect.confetti.particleCount;
    ConfettiEffectUtils::GetGeometry(visual.confettiVertices, visual.confettiIndices, effect.confetti,
                                     resources);
}

void LevelCompletedEffectUtils::Skip(LevelCompletedEffect& effect)
{
    // Start clears this flag, so a skip has to come after it, and before the first update to
    // silence the cheer.
    effect.cheerPlayed = 1;
}

void LevelCompletedEffectUtils::Stop(LevelCompletedEffect& effect, VisualWorldState& visual)
{
    if (effect.running == 0)
    {
        return;
    }
    visual.confettiQuadCount = 0;
    effect.running = 0;
}

} // namespace zq
