#pragma once

#include "play/resources/GameResources.h"
#include "world/base/math/Vec2.h"
#include "world/records/ParticleVertex.h"

#include <cstdint>

namespace zq
{

// The textured squares that sparkles and confetti are drawn as, cut from the particle frame of the
// items page.
class ParticleQuadUtils
{
public:
    // Texture coordinates of the particle frame's edges.
    struct TexCoords
    {
        float left;
        float right;
        float top;
        float bottom;
    };

    // Zero while the items page is not loaded.
    static TexCoords GetTexCoords(const GameResources& resources);
    static uint32_t PackColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // Four vertices and six indices: a square of side 2 x size around the position, turned by the
    // angle; its indices start at firstIndex.
    static void Write(ParticleVertex* vertices, uint16_t* indices, int firstIndex, const Vec2& position,
                      float size, float angle, uint32_t colour, const TexCoords& coords);
};

} // namespace zq
