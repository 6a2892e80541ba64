#pragma once

#include <cstdint>

namespace zq
{

// One corner of a particle quad as the world renderer draws it: metres, a colour whose bytes lie in
// memory as red, green, blue, alpha, and texture coordinates.
struct ParticleVertex
{
    float x;
    float y;
    uint32_t colour;
    float u;
    float v;
};

using SparkleVertex = ParticleVertex;
using ConfettiVertex = ParticleVertex;

} // namespace zq
