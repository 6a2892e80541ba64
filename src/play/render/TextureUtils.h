#pragma once

#include "lang/String.h"
#include "play/render/Texture.h"

namespace zq
{

class SequentialAllocator;

// Loading the level screen's texture files from the asset tree.
class TextureUtils
{
public:
    // Reads "{path}.pvr" into the scratch memory, loads it into the texture and clamps it at its edges;
    // location backgrounds (a last path part of "LocationBackground" and two more characters) are
    // sampled nearest, everything else linearly. The scratch allocator is reset on every path. Throws
    // io::IOException naming the file when it cannot be opened, does not fit the scratch memory or is
    // shorter than its header says.
    static void LoadCompressedTexture(Texture& texture, const lang::String& path,
                                      SequentialAllocator& scratch);
};

// A little-endian word of a texture file in host order; the platform is little-endian.
unsigned int SwapInt32LittleToHost(unsigned int value);

} // namespace zq
