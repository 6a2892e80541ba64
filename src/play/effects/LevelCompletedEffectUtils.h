#pragma once

#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "world/base/math/Vec2.h"
#include "world/records/LevelCompletedEffect.h"

namespace zq
{

struct VisualWorldState;

// Runs the level-completed effect: one cheer on its first update, and a confetti burst whose
// geometry goes into the visual world state every frame until the effect stops.
class LevelCompletedEffectUtils
{
public:
    static void Start(LevelCompletedEffect& effect, int stars, const Vec2& position);
    static void Update(float dt, LevelCompletedEffect& effect, VisualWorldState& visual, int backgroundIndex,
                       const GameResources& resources, AudioSystem& audio);
    // The cheer no longer plays; the confetti goes on until Stop.
    static void Skip(LevelCompletedEffect& effect);
    static void Stop(LevelCompletedEffect& effect, VisualWorldState& visual);
};

} // namespace zq
