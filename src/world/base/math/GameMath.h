#pragma once

namespace zq
{

// Constants and scalar helpers of the game layer. Every angle rule of the game uses this Pi, which is
// slightly below the float nearest to pi; the stored levels and tunings were made with it.
constexpr float Pi = 3.141592f;
constexpr float DegToRad = 0.017453289f;
constexpr float RadToDeg = 57.29579f;
constexpr float Epsilon = 0.0001f;
constexpr float EpsilonSquared = 1e-8f;

// Cubic ease between a and b; t is not clamped.
float CubicInterp(float a, float b, float t);

// Cheap approximations kept for tuning experiments.
float FastSinf(float x);
float FastCosf(float x);
float InvSqrtFast(float x);

} // namespace zq
