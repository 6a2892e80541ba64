/*
 * Starts a sprite batch with zeroed vertices and, in builds without NDEBUG, reports one holding
 * over 256 vertices, four for each of 64 quads.
 */
#include "play/render/SpriteBatch.h"

#include "world/base/Assert.h"

namespace zq
{

SpriteBatch::SpriteBatch()
{
    for (SpriteVertex& v : vertices.storage)
    {
        v = SpriteVertex{0.0f, 0.0f, {0, 0, 0, 0}, 0.0f, 0.0f};
    }
}

void SpriteBatch::CheckLimit() const
{
#ifndef NDEBUG
    if (vertices.count > 4 * MaxQuads)
    {
        Assert::Report("vertices.count <= 4 * MaxQuads", "a layer overfilled the sprite batch", __FILE__,
                       __LINE__);
    }
#endif
}

} // namespace zq
