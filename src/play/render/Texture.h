#pragma once

#include "play/render/TextureFormat.h"

#include <cstdint>

namespace zq
{

// The level screen's own handle on one GL texture; zero while it holds none. Copies are plain, and
// the one owner releases the texture: no destructor does.
struct Texture
{
    // Bytes of the version-2 header of a texture file; the pixels follow it.
    static constexpr int FileHeaderBytes = 52;

    uint32_t name;
    // Bytes counted for the texture in the texture heap.
    int32_t byteSize;
    // Pixels of level 0.
    int32_t width;
    int32_t height;
    // GL_RGBA, GL_RGB or GL_ALPHA.
    int32_t format;
    // The GL data type, or the compressed internal format.
    int32_t type;

    // Empty.
    Texture();

    // A new texture of undefined contents. Without mipmaps it is sampled nearest; with them the GL
    // generates the levels. The owner unloads any texture held before.
    void CreateBlank(int width, int height, TextureFormat::Enum format, bool mipmaps);
    // A new texture from a texture file held in memory: PVRTC files upload every level, RGBA 8888, RGB
    // 565 and RGBA 4444 files their first; other pixel types leave a texture without an image, bound.
    // False, with nothing created, for a file shorter than its header or than the pixel data its
    // header claims.
    bool Load(const unsigned char* data, int length);
    // Deletes the GL texture and empties the record.
    void Unload();
    // Replaces the pixels of level 0.
    void SetData(const void* pixels);
};

} // namespace zq
