#pragma once

#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// One particle of a sparkle burst.
struct SparkleParticle
{
    Vec2 position;
    Vec2 velocity;
    float angle;
    float age;
    float angularVelocity;
    float size;
    float alpha;
    float life;
};

// The burst of sparkles shown where a goal star was collected.
struct SparkleEffect
{
    static constexpr int ParticleCount = 32;

    uint8_t active;
    SparkleParticle particles[ParticleCount];
};

} // namespace zq
