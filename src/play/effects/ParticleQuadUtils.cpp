/*
 * Supplies the shared steps for drawing particles as quads: look up the texture coordinates once
 * per batch, pack a colour, then write each particle's corners and indices.
 */
#include "play/effects/ParticleQuadUtils.h"

#include <cstring>

namespace zq
{

namespace
{

const int ParticleFrame = 122;

} // namespace

ParticleQuadUtils::TexCoords ParticleQuadUtils::GetTexCoords(const GameResources& resources)
{
    const SpritePage& page = resources.itemsPage;
    // Frame 122 needs at least 123 frames in the page, and the sizes are divisors below.
    if (page.frames.count <= ParticleFrame || page.texture.width <= 0 || page.texture.height <= 0)
    {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const Rect& rect = page.frames.elements[ParticleFrame].rect;
    const float width = static_cast<float>(page.texture.width);
    const float height = static_cast<float>(page.texture.height);
    // Pixels become fractions of the texture: a left edge at 64 on a page 512 wide gives 0.125.
    return {rect.left / width, rect.right / width, rect.top / height, rect.bottom / height};
}

uint32_t ParticleQuadUtils::PackColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // Copying bytes keeps red first in memory whatever the machine's byte order.
    const uint8_t bytes[4] = {red, green, blue, alpha};
    uint32_t colour;
    std::memcpy(&colour, bytes, sizeof(colour));
    return colour;
}

void ParticleQuadUtils::Write(ParticleVertex* vertices, uint16_t* indices, int firstIndex,
                              const Vec2& position, float size, float angle, uint32_t colour,
                              const TexCoords& coords)
{
    const Vec2 a = Rotate(angle, Vec2{0.0f, size});
    const Vec2 b = Rotate(angle, Vec2{size, 0.0f});
    // At angle 0 and size 0.1 the sum is (0.1, 0.1) and the difference (-0.1, 0.1), so the
    // vertices run lower left, lower right, upper right, upper left.
    const Vec2 sum = {a.x + b.x, a.y + b.y};
    const Vec2 difference = {a.x - b.x, a.y - b.y};
    vertices[0] = {position.x - sum.x, position.y - sum.y, colour, coords.left, coords.bottom};
    vertices[1] = {position.x - difference.x, position.y - difference.y, colour, coords.right, coords.bottom};
    vertices[2] = {position.x + sum.x, position.y + sum.y, colour, coords.right, coords.top};
    vertices[3] = {position.x + difference.x, position.y + difference.y, colour, coords.left, coords.top};
    // Indices are 16 bits wide, so a vertex number above 65535 would wrap.
    const uint16_t base = static_cast<uint16_t>(firstIndex);
    // Two triangles share the diagonal between vertices 1 and 3 and turn the same way.
    const uint16_t order[6] = {0, 1, 3, 3, 1, 2};
    for (int i = 0; i < 6; ++i)
    {
        indices[i] = static_cast<uint16_t>(base + order[i]);
    }
}

} // namespace zq
