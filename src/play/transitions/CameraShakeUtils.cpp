/*
 * Runs a camera shake: Start sets its time and strength, and each Update counts the time down and
 * derives the next offset from the last one.
 */
#include "play/transitions/CameraShakeUtils.h"

namespace zq
{

namespace
{

// Whole units: half the previous offset plus the jolt, each truncated.
float Jolt(float previous, int amplitude, Random& random)
{
    // With previous 7 and a jolt of -2 the result is 3 - 2 = 1.
    return static_cast<float>(static_cast<int>(previous * 0.5f) + random.GetInt(-amplitude, amplitude));
}

} // namespace

void CameraShakeUtils::Start(CameraShakeState& state, float time, float amplitude)
{
    state.timeLeft = time;
    state.amplitude = amplitude;
}

void CameraShakeUtils::Update(float dt, CameraShakeState& state, Random& random)
{
    if (state.timeLeft <= 0.0f)
    {
        // Clears the last jolt, which would otherwise leave the camera displaced.
        state.offset = {0.0f, 0.0f};
        return;
    }
    state.timeLeft -= dt;
    const int amplitude = static_cast<int>(state.amplitude);
    state.offset = {Jolt(state.offset.x, amplitude, random), Jolt(state.offset.y, amplitude, random)};
}

} // namespace zq
