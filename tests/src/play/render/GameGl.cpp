/*
 * Supplies the render tests with textures, sprite pages and an encrypted asset tree. Everything
 * starts from TextureFile, which builds a texture file in memory; the page and texture helpers
 * load its bytes, and PutPage writes them out as an asset. The file key is shared by the whole
 * process, so the PageFiles fixture loads the project's key before any page is written and puts an
 * earlier one back at the end. The texture makers need a current GL context and leave texture unit
 * 0 unbound.
 */
#include "GameGl.h"

#include "crypto/KeyStore.h"
#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "lang/AESUtil.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace test
{

namespace
{

// Writes the word in the host's byte order. The vector must already reach offset + 4, as memcpy
// doesn't grow it.
void PutWord(std::vector<unsigned char>& bytes, int offset, unsigned value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

} // namespace

void DrawInPixels(int width, int height)
{
    const gr::GLFunctions& gl = gr::gl();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrthof(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // The model-view matrix is left as the current one, so the transforms of later drawing land
    // there and not in the projection.
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
}

void PageFiles::SetUp()
{
    ActivityFixture::SetUp();
    ASSERT_TRUE(surface.ok()) << surface.error();
    // Saved before the load below replaces it. If the surface check above ends SetUp early,
    // previousKey stays empty.
    previousKey = crypto::KeyStore::getFileKey();
    // KeyStore::load is given the file's text and not its path.
    ASSERT_TRUE(crypto::KeyStore::load(SourceFile("assets/config/keys.txt").c_str()));
}

void PageFiles::TearDown()
{
    // A key goes back only if it has the full length; the empty one left by an early end of SetUp
    // is skipped.
    if (previousKey.size() == crypto::KeyStore::FILE_KEY_BYTES)
    {
        crypto::KeyStore::setFileKey(previousKey);
    }
    ActivityFixture::TearDown();
}

void PageFiles::PutPage(const std::string& path, const std::string& frameList)
{
    // Four texels of four bytes, all 0xff: an opaque white sheet.
    const std::vector<unsigned char> sheet =
        TextureFile(0x12, 2, 2, 0xff000000u, std::vector<unsigned char>(16, 0xff));
    assets.write(path + ".pvr", std::string(sheet.begin(), sheet.end()));
    lang::Array<unsigned char> data;
    for (const char c : frameList)
    {
        data.add(static_cast<unsigned char>(c));
    }
    // The same array is input and output, so the plain frame list is replaced by its encrypted
    // form before it is written.
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), data, data);
    assets.write(path + ".plist", std::string(data.begin(), data.end()));
}

// Names and rectangles go into the XML unescaped, so they must not contain markup characters.
std::string FrameList(const std::vector<std::pair<std::string, std::string>>& frames)
{
    std::string entries;
    for (const auto& frame : frames)
    {
        entries += "<key>" + frame.first + "</key><dict><key>frame</key><string>" + frame.second +
                   "</string></dict>";
    }
    return "<plist><dict><key>frames</key><dict>" + entries + "</dict></dict></plist>";
}

std::string SourceFile(const std::string& name)
{
    // A file that can't be opened gives an empty string and no error, so callers have to check the
    // result themselves.
    std::ifstream in(std::string(LU4M_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<unsigned char> TextureFile(unsigned pixelType, unsigned width, unsigned height,
                                       unsigned alphaMask, const std::vector<unsigned char>& pixels,
                                       unsigned mipmaps, long long claimedDataSize)
{
    // Starts as zeros, so header words not set below read as 0.
    std::vector<unsigned char> file(static_cast<size_t>(zq::Texture::FileHeaderBytes), 0);
    PutWord(file, 0, zq::Texture::FileHeaderBytes);
    PutWord(file, 4, height);
    PutWord(file, 8, width);
    PutWord(file, 12, mipmaps);
    PutWord(file, 16, pixelType | 0x8000u);
    // A claimed size of 0 or more goes into the header as it is, even if it disagrees with the
    // pixels; the default of -1 means their real size.
    PutWord(file, 20,
            claimedDataSize >= 0 ? static_cast<unsigned>(claimedDataSize)
                                 : static_cast<unsigned>(pixels.size()));
    PutWord(file, 40, alphaMask);
    std::memcpy(file.data() + 44, "PVR!", 4);
    PutWord(file, 48, 1);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

void MakeQuadrantTexture(zq::Texture& texture, int size)
{
    const unsigned char quadrants[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<unsigned char> pixels;
    for (int row = 0; row < size; ++row)
    {
        for (int column = 0; column < size; ++column)
        {
            // The lower half adds 2 and the right half adds 1: for size 4, row 3 and column 0 give
            // quadrant 2, blue.
            const unsigned char* const texel =
                quadrants[(row < size / 2 ? 0 : 2) + (column < size / 2 ? 0 : 1)];
            pixels.insert(pixels.end(), texel, texel + 4);
        }
    }
    const std::vector<unsigned char> file =
        TextureFile(0x12, static_cast<unsigned>(size), static_cast<unsigned>(size), 0xff000000u, pixels);
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on unless
    // it checks for the failure.
    ASSERT_TRUE(texture.Load(file.data(), static_cast<int>(file.size())));
    const gr::GLFunctions& gl = gr::gl();
    // Through the engine's cache, which the renderers' binds read.
    EGL_State::bindTexture(0, texture.name);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Unbound through the cache too. A direct GL call would leave the cache believing that this
    // texture is still bound, and a later bind could be skipped.
    EGL_State::bindTexture(0, 0);
}

void MakePage(zq::SpritePage& page, int width, int height, const std::vector<std::uint32_t>& rgbaTexels,
              const std::vector<zq::Rect>& frames)
{
    std::vector<unsigned char> pixels(rgbaTexels.size() * 4);
    for (size_t i = 0; i < rgbaTexels.size(); ++i)
    {
        const std::uint32_t t = rgbaTexels[i];
        // The highest byte is red and the lowest alpha: 0xff0000ff becomes 255, 0, 0, 255.
        pixels[i * 4 + 0] = static_cast<unsigned char>(t >> 24);
        pixels[i * 4 + 1] = static_cast<unsigned char>(t >> 16);
        pixels[i * 4 + 2] = static_cast<unsigned char>(t >> 8);
        pixels[i * 4 + 3] = static_cast<unsigned char>(t);
    }
    const std::vector<unsigned char> file =
        TextureFile(0x12, static_cast<unsigned>(width), static_cast<unsigned>(height), 0xff000000u, pixels);
    // A page may be made anew within a test, so what it held is dropped before the new texture and
    // frames come in.
    page.Unload();
    ASSERT_TRUE(page.texture.Load(file.data(), static_cast<int>(file.size())));
    // Sampled nearest, so that each texel shows unmixed.
    const gr::GLFunctions& gl = gr::gl();
    // Through the engine's cache, which the renderers' binds read.
    EGL_State::bindTexture(0, page.texture.name);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    EGL_State::bindTexture(0, 0);
    for (const zq::Rect& r : frames)
    {
        // Frames are appended in the given order, so the list's index is the frame number that
        // drawing code uses.
        page.frames.elements[page.frames.count++] = zq::Frame{r};
    }
}

} // namespace test
