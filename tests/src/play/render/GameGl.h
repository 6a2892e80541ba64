#pragma once

#include "lang/Array.h"
#include "play/render/SpritePage.h"
#include "support/ActivityFixture.h"
#include "support/GlesContext.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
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

// Pixels as drawing units: an orthographic projection over (0, 0) to (width, height) and an identity
// model-view matrix.
void DrawInPixels(int width, int height);

// Sprite pages in the asset tree of the real host, their frame lists enciphered with the project's
// file key, on a headless GL context.
class PageFiles : public ActivityFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A 2 x 2 sheet "{path}.pvr" and the frame list "{path}.plist".
    void PutPage(const std::string& path, const std::string& frameList);

    GlesContext surface;

private:
    lang::Array<unsigned char> previousKey;
};

// A frame list of the given frames, each "name" then "{{x,y},{w,h}}".
std::string FrameList(const std::vector<std::pair<std::string, std::string>>& frames);

// A text file of the source tree.
std::string SourceFile(const std::string& name);

// A texture file with a version-2 header: the pixel type, size, alpha mask and the pixel data.
std::vector<unsigned char> TextureFile(unsigned pixelType, unsigned width, unsigned height,
                                       unsigned alphaMask, const std::vector<unsigned char>& pixels,
                                       unsigned mipmaps = 0, long long claimedDataSize = -1);

// A size x size RGBA texture sampled nearest, in four quadrants: its first size / 2 rows red then green,
// the rest blue then white. Loading is checked with gtest's fatal assertions.
void MakeQuadrantTexture(zq::Texture& texture, int size);

// A page over an RGBA texture of the given texels (row 0 first), sampled nearest, with frames given in
// texture pixels.
void MakePage(zq::SpritePage& page, int width, int height, const std::vector<std::uint32_t>& rgbaTexels,
              const std::vector<zq::Rect>& frames);

} // namespace test
