#pragma once

#include "play/manipulation/GhostAnimationState.h"
#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"

namespace zq
{

// Carries a released item back at 4.5 m/s, fast at first and easing into its place.
class GhostAnimationUtils
{
public:
    // A glide of no length is finished at once.
    static void Start(GhostAnimationState& state, const Vec2& from, const Vec2& to, Handle handle);
    static void Update(float dt, GhostAnimationState& state);
};

} // namespace zq
