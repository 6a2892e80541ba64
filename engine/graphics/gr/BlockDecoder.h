#pragma once

#include "gr/SurfaceFormat.h"

#include <cstdint>

namespace gr
{

// Expansion of the block-compressed types that the engine decodes itself: DXT1, DXT3 and DXT5 of the
// published S3TC family, and ETC1. A decoder writes the sixteen texels of one 4 x 4 block as A8R8G8B8
// values, row after row.
using BlockDecoder = void (*)(const std::uint8_t* block, std::uint32_t texels[16]);

// Null for every other type.
BlockDecoder getBlockDecoder(SurfaceFormat::SurfaceFormatType type);
// 16 for DXT3 and DXT5, 8 for the others.
int getBlockBytes(SurfaceFormat::SurfaceFormatType type);

} // namespace gr
