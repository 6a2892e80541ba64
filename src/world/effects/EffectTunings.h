#pragma once

#include "world/base/math/Random.h"
#include "world/base/math/Range.h"

namespace zq
{

// The random ranges of the particle effects, process-wide so that they can be tuned; metres, seconds
// and radians.
struct EffectTunings
{
    static Range SparklePositionOffset;
    static Range SparkleVelocity;
    static Range SparkleSize;
    static Range SparkleLife;
    static Range SparkleAngularVelocity;
    static Range ConfettiSize;
    static Range ConfettiAngularVelocity;
    static Range ConfettiLife;
    static Range ConfettiVelocity;
    static Range ConfettiBurstOffset;
    static Range ConfettiBurstDelay;
    static Range ConfettiAmbientHeight;

    // Effects differ from run to run: each start or update that draws numbers seeds a generator from
    // the wall clock's milliseconds.
    static Random ClockSeededRandom();
};

} // namespace zq
