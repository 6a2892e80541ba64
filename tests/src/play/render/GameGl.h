#pragma once

#include "play/render/SpritePage.h"
#include "support/GlesContext.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace test
{

// A real GLES 1.1 surface with every GL call of the game's device layer recorded; the log starts
// empty.
class GameGl : public ::testing::Test
{
protected:
    explicit GameGl(int width = 64, int height = 64) : surface(width, height) {}

    void SetUp() override
    {
        ASSERT_TRUE(surface.ok()) << surface.error();
        gl.clear();
    }

    // Declared in this order so that the recording ends before the GL context.
    GlesContext surface;
    RecordingGL gl;
};

// A texture file with a version-2 header: the pixel type, size, alpha mask and the pixel data.
std::vector<unsigned char> TextureFile(unsigned pixelType, unsigned width, unsigned height,
                                       unsigned alphaMask, const std::vector<unsigned char>& pixels,
                                       unsigned mipmaps = 0, long long claimedDataSize = -1);

// A page over an RGBA texture of the given texels (row 0 first), sampled nearest, with frames given in
// texture pixels.
void MakePage(zq::SpritePage& page, int width, int height, const std::vector<std::uint32_t>& rgbaTexels,
              const std::vector<zq::Rect>& frames);

} // namespace test
