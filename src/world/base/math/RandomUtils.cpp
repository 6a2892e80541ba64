/*
 * Turns uniform draws into points on a circle, in a disk and on a sphere. The disk draws its
 * distance first and reuses the circle for the angle; changing the order of draws changes the
 * points a given seed yields.
 */
#include "world/base/math/RandomUtils.h"

#include "world/base/math/GameMath.h"

#include <cmath>

namespace zq
{

Vec2 RandomUtils::RandomPointOnCircle(const Vec2& center, float radius, Random& generator)
{
    const float angle = generator.GetFloat(0.0f, 2.0f * Pi);
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

Vec2 RandomUtils::RandomPointOnDisk(const Vec2& center, float radius, Random& generator)
{
    // Area grows with the square of the distance; the root keeps points from crowding the centre,
    // so 0.25 gives half the radius.
    const float distance = radius * std::sqrt(generator.GetFloat(0.0f, 1.0f));
    return RandomPointOnCircle(center, distance, generator);
}

Vec4 RandomUtils::RandomPointOnSphere(const Vec4& center, float radius, Random& generator)
{
    // A uniform height and a uniform angle give a uniform point on the surface.
    const float z = generator.GetFloat(-1.0f, 1.0f);
    const float angle = generator.GetFloat(0.0f, 2.0f * Pi);
    // Radius of the unit sphere's slice at height z: 0.8 at z = 0.6.
    const float ring = std::sqrt(1.0f - z * z);
    return {center.x + radius * ring * std::cos(angle), center.y + radius * ring * std::sin(angle),
            center.z + radius * z, center.w};
}

} // namespace zq
