#pragma once

#include "gr/SurfaceFormat.h"

#include <cstdint>

namespace gr
{

// Expansion of the block-compressed types that the engine decodes itself: DXT1, DXT3 and DXT5 of the
// published S3TC family, and ETC1. A decoder writes the four texels of row y (0 to 3) of one 4 x 4 block
// as A8R8G8B8 values.
using BlockRowDecoder = void (*)(const std::uint8_t* block, int y, std::uint32_t out[4]);

// Null for every other type.
BlockRowDecoder getBlockRowDecoder(SurfaceFormat::SurfaceFormatType type);
// 16 for DXT3 and DXT5, 8 for the others.
int getBlockBytes(SurfaceFormat::SurfaceFormatType type);

} // namespace gr
