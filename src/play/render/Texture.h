#pragma once

#include <cstdint>

namespace zq
{

// The level screen's own handle on one GL texture; zero while it holds none. Copies are plain, and
// the one owner releases the texture.
struct Texture
{
    uint32_t name;
    // Bytes counted for the texture in the texture heap.
    int32_t byteSize;
    // Pixels of level 0.
    int32_t width;
    int32_t height;
    int32_t format;
    // The GL data type, or the compressed internal format.
    int32_t type;

    // Empty.
    Texture();
    // Back to empty; nothing here creates GL textures yet, so there is none to delete.
    void Unload();
};

} // namespace zq
