#pragma once

#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// The tutorial's pointing hand as the in-game screen draws it; positions are world metres.
struct Hand
{
    // Images.
    static constexpr int32_t ImagePoint = 0;
    static constexpr int32_t ImageTap = 1;

    Vec2 position;
    // 0 transparent to 1 opaque.
    float alpha;
    // Radians; no step turns the hand.
    float angle;
    int32_t image;

    // At the origin, transparent, pointing.
    Hand();
    // The angle stays 0 whatever is passed.
    Hand(const Vec2& position, float alpha, float angle, int32_t image);
};

} // namespace zq
