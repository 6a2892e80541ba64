#pragma once

#include "play/render/SpriteVertex.h"
#include "world/records/CountedArrayStorage.h"

namespace zq
{

// The world renderer's one batch of sprite quads, which every layer fills and flushes. Nothing checks
// its capacity: each path flushes at or below MaxQuads.
struct SpriteBatch
{
    static constexpr int MaxQuads = 64;

    CountedArrayStorage<SpriteVertex, 4 * MaxQuads> vertices;
    CountedArrayStorage<unsigned short, 16 * MaxQuads> indices;

    // Empty, every vertex colour cleared.
    SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Reports a path that filled more than MaxQuads; nothing in release builds.
    void CheckLimit() const;
};

} // namespace zq
