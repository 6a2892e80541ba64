/*
 * Moves a point from one place to another in a time proportional to the distance. Start fixes the
 * path and duration, and Update advances current until it lands. Both write only to the state, so
 * moving the item to current is up to the caller.
 */
#include "play/manipulation/GhostAnimationUtils.h"

#include "world/base/math/GameMath.h"

namespace zq
{

namespace
{

// Metres per second.
const float GlideSpeed = 4.5f;

} // namespace

void GhostAnimationUtils::Start(GhostAnimationState& state, const Vec2& from, const Vec2& to, Handle handle)
{
    state.handle = handle;
    state.from = from;
    state.to = to;
    state.current = from;
    state.elapsed = 0.0f;
    const Vec2 d = {to.x - from.x, to.y - from.y};
    const float length = Length(d);
    // Keeps the divisions below away from a length near zero.
    if (length <= Epsilon)
    {
        state.state = GhostAnimationState::Finished;
        return;
    }
    state.direction = {d.x / length, d.y / length};
    // A glide of 0.9 m takes 0.2 s.
    state.duration = length / GlideSpeed;
    state.state = GhostAnimationState::Running;
}

void GhostAnimationUtils::Update(float dt, GhostAnimationState& state)
{
    if (state.state != GhostAnimationState::Running)
    {
        return;
    }
    state.elapsed += dt;
    if (state.elapsed >= state.duration)
    {
        state.state = GhostAnimationState::Finished;
        // Lands exactly on the target, however far the last frame overshot the duration.
        state.current = state.to;
        return;
    }
    // The second half of the ease: it starts at full speed.
    const float k = CubicInterp(-1.0f, 1.0f, 0.5f + 0.5f * state.elapsed / state.duration);
    state.current = {state.from.x + k * (state.to.x - state.from.x),
                     state.from.y + k * (state.to.y - state.from.y)};
}

} // namespace zq
