/*
 * Creates GL textures, either blank or from a file image in memory, and keeps their size, format
 * and byte count for later updates and release. Load checks the header and the sizes before it
 * touches the object or the GL, then uploads the pixels. CreateBlank reserves storage that SetData
 * can fill afterwards. Both creators add the byte count to g_textureHeap, and Unload takes the
 * same count off, so byteSize must not change in between. Creating overwrites the name, so an
 * object that already holds a texture must be unloaded first.
 */
#include "play/render/Texture.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/render/GraphicsDevice.h"
#include "play/render/TextureUtils.h"

#include <cstring>

namespace zq
{

namespace
{

// Pixel types of the texture file's flags.
const unsigned int RGBA4444 = 0x10;
const unsigned int RGBA8888 = 0x12;
const unsigned int RGB565 = 0x13;
const unsigned int PVRTC2 = 0x18;
const unsigned int PVRTC4 = 0x19;

// Byte offsets of the header words read.
const int HeightWord = 4;
const int WidthWord = 8;
const int MipmapCountWord = 12;
const int FlagsWord = 16;
const int DataSizeWord = 20;
const int AlphaMaskWord = 40;

// Copying the bytes avoids needing an aligned address, and the swap makes the little-endian word
// right on any host. The caller must have checked that the header is there.
unsigned int HeaderWord(const unsigned char* data, int offset)
{
    unsigned int word;
    std::memcpy(&word, data + offset, sizeof(word));
    return SwapInt32LittleToHost(word);
}

// Compressed formats are recognised by type, because Load stores the compressed constant there and
// leaves format at GL_RGBA. An unknown type counts as 0 bits.
int BitsPerPixel(int format, int type)
{
    switch (type)
    {
    case GL_UNSIGNED_BYTE:
        return format == GL_ALPHA ? 8 : 32;
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
        return 16;
    case GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG:
        return 4;
    case GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG:
        return 2;
    default:
        return 0;
    }
}

// Blocks take 8 bytes and cover 4 by 4 pixels at four bits or 8 by 4 at two, with at least two
// blocks each way. At four bits a 64 by 64 level takes 2048 bytes and a 4 by 4 level still takes
// 32.
int PvrtcLevelBytes(bool fourBits, int width, int height)
{
    const int blocksWide = fourBits ? width / 4 : width / 8;
    return 8 * (blocksWide > 2 ? blocksWide : 2) * (height / 4 > 2 ? height / 4 : 2);
}

// Bytes the GL reads for level 0 of an uncompressed upload, rows padded to the default alignment of 4.
long long UncompressedBytes(int format, int type, long long width, long long height)
{
    const long long pixelBytes = type == GL_UNSIGNED_BYTE ? (format == GL_RGBA ? 4 : 3) : 2;
    // Three pixels of 16 bits are 6 bytes, which round up to a row of 8.
    const long long row = (width * pixelBytes + 3) / 4 * 4;
    return row * height;
}

// The levels of a compressed file all lie within the bytes given.
bool PvrtcChainFits(bool fourBits, int width, int height, long long dataSize, long long available)
{
    // Walks the levels just as the upload in Load does, so the two must change together. The last
    // level may reach past dataSize, which is why each end is compared with the bytes really
    // available.
    long long offset = 0;
    while (offset < dataSize)
    {
        offset += PvrtcLevelBytes(fourBits, width, height);
        if (offset > available)
        {
            return false;
        }
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    return true;
}

} // namespace

Texture::Texture() : name(0), byteSize(0), width(0), height(0), format(0), type(0) {}

// Textures bind through the graphics engine's GL state cache: they load between the engine's frames, where
// nothing resets the cache, and a binding behind its back would leave the engine's next image untextured.

void Texture::CreateBlank(int w, int h, TextureFormat::Enum textureFormat, bool mipmaps)
{
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    width = w;
    height = h;
    gl.glGenTextures(1, &name);
    EGL_State::bindTexture(0, name);
    // Set before the storage is made, because the GL builds the smaller levels whenever level 0 is
    // specified; a later SetData refreshes them too.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmaps ? GL_TRUE : GL_FALSE);
    // Without mipmaps the minifying filter must not ask for them, or the texture would be
    // incomplete and not be sampled.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmaps ? GL_LINEAR : GL_NEAREST);
    switch (textureFormat)
    {
    case TextureFormat::RGBA8888:
        format = GL_RGBA;
        type = GL_UNSIGNED_BYTE;
        break;
    case TextureFormat::RGB565:
        format = GL_RGB;
        type = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case TextureFormat::A8:
        format = GL_ALPHA;
        type = GL_UNSIGNED_BYTE;
        break;
    }
    gl.glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, static_cast<GLenum>(format),
                    static_cast<GLenum>(type), nullptr);
    EGL_State::bindTexture(0, 0);
    // Only level 0 is counted. The product is formed in 64 bits before the division: 256 by 256 at
    // 16 bits gives 131072 bytes.
    byteSize = static_cast<int32_t>(static_cast<long long>(BitsPerPixel(format, type)) * height * width / 8);
    g_textureHeap.Add(byteSize);
}

bool Texture::Load(const unsigned char* data, int length)
{
    if (length < FileHeaderBytes)
    {
        return false;
    }
    const unsigned int flags = HeaderWord(data, FlagsWord);
    const unsigned int fileWidth = HeaderWord(data, WidthWord);
    const unsigned int fileHeight = HeaderWord(data, HeightWord);
    const unsigned int dataSize = HeaderWord(data, DataSizeWord);
    const long long available = length - FileHeaderBytes;
    const unsigned int pixelType = flags & 0xff;
    const bool compressed = pixelType == PVRTC2 || pixelType == PVRTC4;
    const bool uncompressed = pixelType == RGBA4444 || pixelType == RGBA8888 || pixelType == RGB565;
    // Sizes that do not fit a signed int are refused here, before the casts below.
    if (dataSize > available || fileWidth > 0x7fffffffu || fileHeight > 0x7fffffffu)
    {
        return false;
    }
    const int w = static_cast<int>(fileWidth);
    const int h = static_cast<int>(fileHeight);
    int uploadFormat = format;
    int uploadType = type;
    if (compressed)
    {
        uploadFormat = GL_RGBA;
        uploadType =
            pixelType == PVRTC4 ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG;
        if (!PvrtcChainFits(pixelType == PVRTC4, w, h, dataSize, available))
        {
            return false;
        }
    }
    else if (uncompressed)
    {
        // The file's pixel type does not tell whether there is alpha; a non-zero alpha mask does.
        uploadFormat = HeaderWord(data, AlphaMaskWord) != 0 ? GL_RGBA : GL_RGB;
        uploadType = pixelType == RGBA8888 ? GL_UNSIGNED_BYTE
                     : pixelType == RGB565 ? GL_UNSIGNED_SHORT_5_6_5
                                           : GL_UNSIGNED_SHORT_4_4_4_4;
        if (UncompressedBytes(uploadFormat, uploadType, w, h) > available)
        {
            return false;
        }
    }

    // All refusals lie above this point, so a false result leaves the object as it was.
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    width = w;
    height = h;
    byteSize = static_cast<int32_t>(dataSize);
    format = uploadFormat;
    type = uploadType;
    gl.glGenTextures(1, &name);
    EGL_State::bindTexture(0, name);
    const unsigned char* const pixels = data + FileHeaderBytes;
    if (compressed)
    {
        // The count in the header only chooses the filter; how many levels are uploaded follows
        // from dataSize.
        const unsigned int mipmapCount = HeaderWord(data, MipmapCountWord);
        int levelWidth = w;
        int levelHeight = h;
        long long offset = 0;
        // Levels lie one after another, largest first, halving down to 1. An 8 by 8 file at four
        // bits takes 32 bytes for each of its levels 8, 4, 2 and 1, so a dataSize of 128 gives
        // four uploads.
        for (int level = 0; offset < dataSize; ++level)
        {
            const int bytes = PvrtcLevelBytes(pixelType == PVRTC4, levelWidth, levelHeight);
            gl.glCompressedTexImage2D(GL_TEXTURE_2D, level, static_cast<GLenum>(type), levelWidth,
                                      levelHeight, 0, bytes, pixels + offset);
            offset += bytes;
            levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
            levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
        }
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                           mipmapCount > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        EGL_State::bindTexture(0, 0);
    }
    else if (uncompressed)
    {
        gl.glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, static_cast<GLenum>(format),
                        static_cast<GLenum>(type), pixels);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    g_textureHeap.Add(byteSize);
    return true;
}

void Texture::Unload()
{
    if (name != 0)
    {
        gr::GLFunctions::load().glDeleteTextures(1, &name);
        // The GL may hand out a deleted name again, so the state cache must not go on believing it
        // is bound.
        EGL_State::forgetTexture(name);
        g_textureHeap.Remove(byteSize);
    }
    *this = Texture();
}

// Replaces the whole of level 0, so the pixels must cover the full width and height in the stored
// format and type, with rows padded to the GL's unpack alignment. It suits uncompressed textures
// only, since a compressed one has no pixel type to pass.
void Texture::SetData(const void* pixels)
{
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    EGL_State::bindTexture(0, name);
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, static_cast<GLenum>(format),
                       static_cast<GLenum>(type), pixels);
    EGL_State::bindTexture(0, 0);
}

} // namespace zq
