#pragma once

#include "gr/Rect.h"
#include "math/float2.h"

namespace gr
{

// The 2D drawing state of a rendering context: a plain record, always copied whole, that whoever draws
// changes in place. A shape's local point (u, v) at (x, y) lands at the pivot plus the translation plus
// the rotation of (u, v) minus the pivot, scaled into clip space.
struct RenderState2D
{
    Rect clipRect = Rect(-32000, -32000, 32000, 32000);
    // x' = rotationA * u + rotationC * v, y' = rotationB * u + rotationD * v.
    float rotationA = 1.0f;
    float rotationB = 0.0f;
    float rotationC = 0.0f;
    float rotationD = 1.0f;
    math::float2 translation = math::float2(0.0f, 0.0f);
    math::float2 scale = math::float2(1.0f, 1.0f);
    math::float2 pivot = math::float2(0.0f, 0.0f);
    math::float2 secondPivot = math::float2(0.0f, 0.0f);
    float alphaFactor = 1.0f;
    float secondFactor = 1.0f;
    // Radians; 0 lets images take the axis-aligned path.
    float rotationAngle = 0.0f;
    // A bool held in 32 bits.
    int flag = 1;
    int firstInt = 1;
    int secondInt = 5;
};

} // namespace gr
