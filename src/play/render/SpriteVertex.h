#pragma once

#include <cstdint>

namespace zq
{

// The client-side vertex of the sprite batches, handed to the GL with a stride of 20 bytes.
struct SpriteVertex
{
    float x;
    float y;
    // Red, green, blue, alpha; 0 from every add operation, set by callers that draw with colours.
    uint8_t color[4];
    float u;
    float v;
};

static_assert(sizeof(SpriteVertex) == 20, "the GL reads sprite vertices 20 bytes apart");

} // namespace zq
