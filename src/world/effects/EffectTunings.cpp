/*
 * Holds the starting values of the shared effect ranges and creates clock-seeded generators. A
 * range is read at the moment of a draw, so changing one affects later draws only.
 */
#include "world/effects/EffectTunings.h"

#include "lang/System.h"
#include "world/base/math/GameMath.h"

#include <cstdint>

namespace zq
{

Range EffectTunings::SparklePositionOffset = {-0.01f, 0.01f};
Range EffectTunings::SparkleVelocity = {-0.5f, 0.5f};
Range EffectTunings::SparkleSize = {0.01f, 0.03f};
Range EffectTunings::SparkleLife = {0.4f, 0.8f};
// 5 x Pi radians per second is 2.5 turns, in either direction.
Range EffectTunings::SparkleAngularVelocity = {-5.0f * Pi, 5.0f * Pi};
Range EffectTunings::ConfettiSize = {0.02f, 0.06f};
Range EffectTunings::ConfettiAngularVelocity = {-5.0f * Pi, 5.0f * Pi};
Range EffectTunings::ConfettiLife = {0.4f, 0.8f};
Range EffectTunings::ConfettiVelocity = {-3.0f, 3.0f};
Range EffectTunings::ConfettiBurstOffset = {-0.3f, 0.3f};
Range EffectTunings::ConfettiBurstDelay = {0.4f, 0.5f};
Range EffectTunings::ConfettiAmbientHeight = {1.72459f, 2.72459f};

Random EffectTunings::ClockSeededRandom()
{
    Random random;
    // Two calls that see the same clock value yield identical sequences.
    random.SetSeed(static_cast<int32_t>(lang::System::currentTimeMillis()));
    return random;
}

} // namespace zq
