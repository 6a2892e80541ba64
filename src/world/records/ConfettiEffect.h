#pragma once

#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// One piece of confetti.
struct ConfettiParticle
{
    Vec2 position;
    float size;
    // Bytes in memory red, green, blue, alpha.
    uint32_t colour;
    float angle;
    // On the floor line for good; it never moves again.
    uint8_t landed;
    float age;
    float life;
    float angularVelocity;
    Vec2 velocity;
};

// Confetti that bursts out of one point once its delay has run out.
struct ConfettiBurst
{
    // Seconds.
    float delay;
    Vec2 position;
    int32_t particleCount;
};

// The confetti of the level-completed effect.
struct ConfettiEffect
{
    static constexpr int MaxParticles = 1024;
    static constexpr int MaxBursts = 6;

    int32_t particleCount;
    ConfettiParticle particles[MaxParticles];
    int32_t burstCount;
    ConfettiBurst bursts[MaxBursts];
};

} // namespace zq
