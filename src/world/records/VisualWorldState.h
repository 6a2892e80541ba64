#pragma once

#include "world/records/GoalMarker.h"
#include "world/records/HandSlot.h"
#include "world/records/LevelCompletedEffect.h"
#include "world/records/ParticleVertex.h"
#include "world/records/SparkleEffect.h"
#include "world/records/VisualGoalStarState.h"

#include <cstdint>

namespace zq
{

// Presentation state beside the simulated world, which never influences it: the goal markers, the
// tutorial hand's carried pictures, the level-completed effect, the goal stars' phases and the sparkle
// bursts of collected stars, with the particle geometry the world renderer draws directly.
struct VisualWorldState
{
    // The goal's items and one marker for its target.
    static constexpr int MaxMarkers = 10;
    static constexpr int MaxHandSlots = 10;
    static constexpr int MaxConfettiQuads = ConfettiEffect::MaxParticles;
    static constexpr int MaxStars = 4;
    static constexpr int MaxSparkleEffects = 4;
    // Three bursts: a fourth is kept but not drawn.
    static constexpr int MaxSparkleQuads = 3 * SparkleEffect::ParticleCount;

    // Goal markers.
    int32_t itemMarkerCount;
    int32_t markerCount;
    int32_t shownCount;
    // The controller's presentation of the goals at the start of the simulation and of the completion.
    uint8_t presentationFinished;
    float presentationValue1;
    float presentationValue2;
    float presentationValue3;
    GoalMarker markers[MaxMarkers];
    // Seconds since the markers were set.
    float markerElapsed;
    float lastStrokeTime;

    // The tutorial hand's carried pictures.
    int32_t handSlotCount;
    HandSlot handSlots[MaxHandSlots];
    // 0 none, 1 set-up ring, 2 simulation ring.
    int32_t handHighlightKind;

    LevelCompletedEffect levelCompletedEffect;

    int32_t confettiQuadCount;
    ConfettiVertex confettiVertices[4 * MaxConfettiQuads];
    uint16_t confettiIndices[6 * MaxConfettiQuads];

    VisualGoalStarState stars[MaxStars];

    // Bursts started so far; the next one starts in the slot of this index.
    int32_t sparkleEffectCount;
    SparkleEffect sparkleEffects[MaxSparkleEffects];
    int32_t sparkleQuadCount;
    SparkleVertex sparkleVertices[4 * MaxSparkleQuads];
    uint16_t sparkleIndices[6 * MaxSparkleQuads];

    // Nothing shown, no effect running, every hand slot at its default.
    VisualWorldState();
};

} // namespace zq
