#pragma once

namespace math
{

// A rotation quaternion, vector part first and the scalar part w last; not kept normalised.
class quaternion
{
public:
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 1.f;

    quaternion() = default;
    quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
};

} // namespace math
