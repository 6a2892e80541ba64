#pragma once

#include "play/resources/GameResources.h"
#include "world/base/math/Vec2.h"
#include "world/records/ConfettiEffect.h"
#include "world/records/ParticleVertex.h"

#include <cstdint>

namespace zq
{

// Confetti that bursts out, flies and fades, and lands on the floor line where it expires.
class ConfettiEffectUtils
{
public:
    static constexpr int BurstParticles = 250;

    // A burst of 250 pieces after a random delay; no burst beyond the sixth.
    static void StartBurst(ConfettiEffect& effect, Vec2 position);
    // A shower over the whole level and two bursts per star.
    static void Start(ConfettiEffect& effect, int stars);
    // With background 3 nothing lands between 1.27875 and 2.13125 m, where that room has no floor.
    static void Update(float dt, ConfettiEffect& effect, int backgroundIndex);
    // One quad per piece.
    static void GetGeometry(ConfettiVertex* vertices, uint16_t* indices, const ConfettiEffect& effect,
                            const GameResources& resources);
};

} // namespace zq
