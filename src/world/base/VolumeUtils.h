#pragma once

#include "world/base/math/Vec4.h"

namespace zq
{

// A ray with a unit direction.
struct Ray
{
    Vec4 origin;
    Vec4 direction;
};

struct Sphere
{
    Vec4 center;
    float radius;
};

// Intersection tests of 3D volumes.
class VolumeUtils
{
public:
    // t becomes the distance along the ray to the point nearest the centre.
    static bool AreIntersecting(const Ray& ray, const Sphere& sphere, float& t);
};

} // namespace zq
