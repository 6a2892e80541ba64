#pragma once

#include "world/base/math/Random.h"
#include "world/base/math/Vec2.h"
#include "world/base/math/Vec4.h"

namespace zq
{

// Random points drawn from the game's generator.
class RandomUtils
{
public:
    static Vec2 RandomPointOnCircle(const Vec2& center, float radius, Random& generator);
    static Vec2 RandomPointOnDisk(const Vec2& center, float radius, Random& generator);
    // Uniform on the surface; w is the centre's.
    static Vec4 RandomPointOnSphere(const Vec4& center, float radius, Random& generator);
};

} // namespace zq
