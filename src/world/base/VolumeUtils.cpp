/*
 * Tests whether the ray's closest point to the sphere's centre lies within the radius.
 */
#include "world/base/VolumeUtils.h"

namespace zq
{

bool VolumeUtils::AreIntersecting(const Ray& ray, const Sphere& sphere, float& t)
{
    const Vec4& o = ray.origin;
    const Vec4& d = ray.direction;
    const Vec4& c = sphere.center;
    // With a unit direction this is the distance to that closest point, not to the surface; it is
    // set on a miss too.
    t = (c.x - o.x) * d.x + (c.y - o.y) * d.y + (c.z - o.z) * d.z;
    if (t < 0.0f)
    {
        return false;
    }
    const float dx = c.x - (o.x + t * d.x);
    const float dy = c.y - (o.y + t * d.y);
    const float dz = c.z - (o.z + t * d.z);
    return dx * dx + dy * dy + dz * dz <= sphere.radius * sphere.radius;
}

} // namespace zq
