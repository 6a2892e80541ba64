#include "GameGl.h"

#include "gr/GLFunctions.h"

#include <cstring>

namespace test
{

namespace
{

void PutWord(std::vector<unsigned char>& bytes, int offset, unsigned value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

} // namespace

std::vector<unsigned char> TextureFile(unsigned pixelType, unsigned width, unsigned height,
                                       unsigned alphaMask, const std::vector<unsigned char>& pixels,
                                       unsigned mipmaps, long long claimedDataSize)
{
    std::vector<unsigned char> file(static_cast<size_t>(zq::Texture::FileHeaderBytes), 0);
    PutWord(file, 0, zq::Texture::FileHeaderBytes);
    PutWord(file, 4, height);
    PutWord(file, 8, width);
    PutWord(file, 12, mipmaps);
    PutWord(file, 16, pixelType | 0x8000u);
    PutWord(file, 20,
            claimedDataSize >= 0 ? static_cast<unsigned>(claimedDataSize)
                                 : static_cast<unsigned>(pixels.size()));
    PutWord(file, 40, alphaMask);
    std::memcpy(file.data() + 44, "PVR!", 4);
    PutWord(file, 48, 1);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

void MakePage(zq::SpritePage& page, int width, int height, const std::vector<std::uint32_t>& rgbaTexels,
              const std::vector<zq::Rect>& frames)
{
    std::vector<unsigned char> pixels(rgbaTexels.size() * 4);
    for (size_t i = 0; i < rgbaTexels.size(); ++i)
    {
        const std::uint32_t t = rgbaTexels[i];
        pixels[i * 4 + 0] = static_cast<unsigned char>(t >> 24);
        pixels[i * 4 + 1] = static_cast<unsigned char>(t >> 16);
        pixels[i * 4 + 2] = static_cast<unsigned char>(t >> 8);
        pixels[i * 4 + 3] = static_cast<unsigned char>(t);
    }
    const std::vector<unsigned char> file =
        TextureFile(0x12, static_cast<unsigned>(width), static_cast<unsigned>(height), 0xff000000u, pixels);
    page.Unload();
    ASSERT_TRUE(page.texture.Load(file.data(), static_cast<int>(file.size())));
    // Sampled nearest, so that each texel shows unmixed.
    const gr::GLFunctions& gl = gr::gl();
    gl.glBindTexture(GL_TEXTURE_2D, page.texture.name);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    for (const zq::Rect& r : frames)
    {
        page.frames.elements[page.frames.count++] = zq::Frame{r};
    }
}

} // namespace test
