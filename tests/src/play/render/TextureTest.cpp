/*
 * Checks how textures are created, loaded from memory or from asset files, counted in the shared
 * heap and released. Many cases compare the recorded GL calls, since upload sizes, filters and
 * binds cannot be read from the texture record. Files are built in memory with a chosen pixel
 * type, size and payload, then passed straight to the loader or written to the asset tree and read
 * through a scratch allocator. The last case draws with the engine before and after each kind of
 * load, because both share one GL state.
 */
#include "play/render/Texture.h"

#include "GameGl.h"
#include "gr/EGL_Context.h"
#include "gr/Image.h"
#include "io/IOException.h"
#include "lang/Ptr.h"
#include "play/render/GraphicsDevice.h"
#include "play/render/TextureUtils.h"
#include "support/ErrorMessage.h"
#include "world/base/SequentialAllocator.h"

#include <functional>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::RecordingGL;
using test::TextureFile;

// The byte count of each glCompressedTexImage2D call: its seventh argument.
std::vector<int> UploadSizes(const RecordingGL& gl)
{
    std::vector<int> sizes;
    for (const std::string& call : gl.calls("glCompressedTexImage2D"))
    {
        // Each pass moves past one separator, so after six of them the position is at the byte
        // count. The number parser then stops by itself at the comma that follows.
        size_t at = 0;
        for (int comma = 0; comma < 6; ++comma)
        {
            at = call.find(", ", at) + 2;
        }
        sizes.push_back(std::stoi(call.substr(at)));
    }
    return sizes;
}

using TextureTest = test::GameGl;

TEST_F(TextureTest, BlankTexturesCountTheirBytesUntilUnloaded)
{
    // The heap counter is global and may already hold other textures, so only differences from
    // this value are compared.
    const int before = g_textureHeap.bytes;
    Texture small;
    // Four bytes per pixel: 512 * 512 * 4 = 1048576. The alpha texture below takes one byte, 64 *
    // 32 = 2048.
    small.CreateBlank(512, 512, TextureFormat::RGBA8888, false);
    EXPECT_EQ(small.byteSize, 1048576);
    Texture large;
    large.CreateBlank(1024, 1024, TextureFormat::RGBA8888, false);
    EXPECT_EQ(large.byteSize, 4194304);
    Texture alpha;
    alpha.CreateBlank(64, 32, TextureFormat::A8, true);
    EXPECT_EQ(alpha.byteSize, 2048);
    EXPECT_EQ(alpha.format, GL_ALPHA);
    EXPECT_EQ(gl.count("glGenTextures"), 3);
    EXPECT_EQ(gl.calls("glTexParameteri").back(),
              RecordingGL::call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    EXPECT_EQ(g_textureHeap.bytes, before + 1048576 + 4194304 + 2048);
    small.Unload();
    large.Unload();
    alpha.Unload();
    EXPECT_EQ(g_textureHeap.bytes, before);
    EXPECT_EQ(small.name, 0u);
    gl.clear();
    // The first unload has reset the name to zero, so a second one must neither call GL nor
    // subtract the bytes again.
    small.Unload();
    EXPECT_TRUE(gl.calls().empty()) << "an empty record deletes nothing";
    EXPECT_EQ(g_textureHeap.bytes, before);
}

TEST_F(TextureTest, CompressedChainUploadsEveryLevelDownToTheMinimumBlock)
{
    // At four bits per pixel the 256 x 256 level takes 32768 bytes and each halving a quarter of
    // that, down to 32 bytes at 8 x 8. The levels 4, 2 and 1 would need less but still take 32,
    // hence the last four equal sizes.
    const std::vector<unsigned char> chain(32768 + 8192 + 2048 + 512 + 128 + 4 * 32, 0);
    // The 8 counts the levels after the first, which makes nine uploads in all.
    const std::vector<unsigned char> file = TextureFile(0x19, 256, 256, 0, chain, 8);
    Texture texture;
    ASSERT_TRUE(texture.Load(file.data(), static_cast<int>(file.size())));
    EXPECT_EQ(UploadSizes(gl), (std::vector<int>{32768, 8192, 2048, 512, 128, 32, 32, 32, 32}));
    EXPECT_EQ(texture.byteSize, static_cast<int>(chain.size()));
    EXPECT_EQ(texture.type, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);
    EXPECT_EQ(
        gl.calls("glTexParameteri").front(),
        RecordingGL::call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR));
    texture.Unload();
}

TEST_F(TextureTest, TwoBitLevelsTakeEightPixelWideBlocks)
{
    struct Case
    {
        unsigned width;
        unsigned height;
        int bytes;
    };
    // A block is 8 x 4 pixels in 8 bytes: 16 x 8 makes 2 * 2 blocks or 32 bytes, and 64 x 32 makes
    // 8 * 8 blocks or 512. Blocks four pixels wide would double both sizes, and the file holds no
    // more bytes than listed here.
    for (const Case c : {Case{16, 8, 32}, Case{64, 32, 512}})
    {
        gl.clear();
        const std::vector<unsigned char> file = TextureFile(
            0x18, c.width, c.height, 0, std::vector<unsigned char>(static_cast<size_t>(c.bytes), 0));
        Texture texture;
        ASSERT_TRUE(texture.Load(file.data(), static_cast<int>(file.size())));
        EXPECT_EQ(UploadSizes(gl), (std::vector<int>{c.bytes})) << c.width << "x" << c.height;
        texture.Unload();
    }
}

TEST_F(TextureTest, UncompressedFilesUploadTheirFirstLevel)
{
    struct Case
    {
        unsigned pixelType;
        unsigned alphaMask;
        int bytesPerPixel;
        int format;
        int type;
    };
    // The first two rows share a pixel type and differ only in the alpha mask: with a mask the
    // pixels are RGBA in four bytes, without one RGB in three.
    const Case cases[] = {
        {0x12, 0xff000000u, 4, GL_RGBA, GL_UNSIGNED_BYTE},
        {0x12, 0, 3, GL_RGB, GL_UNSIGNED_BYTE},
        {0x13, 0, 2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {0x10, 0xf, 2, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    };
    for (const Case& c : cases)
    {
        gl.clear();
        // The payload is exactly 16 pixels long, so a loader that reckoned with more bytes per
        // pixel would refuse the file.
        const std::vector<unsigned char> file =
            TextureFile(c.pixelType, 4, 4, c.alphaMask,
                        std::vector<unsigned char>(static_cast<size_t>(16 * c.bytesPerPixel), 0x80));
        Texture texture;
        ASSERT_TRUE(texture.Load(file.data(), static_cast<int>(file.size()))) << c.pixelType;
        EXPECT_EQ(texture.format, c.format) << c.pixelType;
        EXPECT_EQ(texture.type, c.type) << c.pixelType;
        EXPECT_EQ(gl.count("glTexImage2D"), 1) << c.pixelType;
        EXPECT_EQ(gl.count("glCompressedTexImage2D"), 0) << c.pixelType;
        texture.Unload();
    }
}

TEST_F(TextureTest, FilesClaimingMoreThanTheirBytesAreRefusedBeforeAnyGlCall)
{
    const std::vector<unsigned char> sixteenBytes(16, 0);
    // The 4 x 4 image needs far more than its 16 bytes, and the compressed one needs 32768. The 2
    // x 2 image would fit, so its refusal comes from the final 1000. In the last file, 0x80000000
    // pixels of four bytes wrap to zero in 32-bit arithmetic and would seem to fit.
    const std::vector<std::vector<unsigned char>> files = {
        std::vector<unsigned char>(51, 0),
        TextureFile(0x12, 4, 4, 0xff, sixteenBytes),
        TextureFile(0x12, 2, 2, 0xff, sixteenBytes, 0, 1000),
        TextureFile(0x19, 256, 256, 0, sixteenBytes),
        TextureFile(0x12, 0x80000000u, 1, 0xff, sixteenBytes),
    };
    for (const std::vector<unsigned char>& file : files)
    {
        Texture texture;
        EXPECT_FALSE(texture.Load(file.data(), static_cast<int>(file.size())));
        EXPECT_EQ(texture.name, 0u);
    }
    // No call at all means that the sizes are checked before a texture name is generated, so a
    // refused load leaves nothing to release.
    EXPECT_TRUE(gl.calls().empty());
}

TEST_F(TextureTest, UnknownPixelTypesLeaveABoundTextureWithoutImage)
{
    const std::vector<unsigned char> file = TextureFile(0x11, 2, 2, 0, std::vector<unsigned char>(8, 0));
    Texture texture;
    // Load reports success here although no image was uploaded, so its result alone does not prove
    // that the texture can be drawn.
    ASSERT_TRUE(texture.Load(file.data(), static_cast<int>(file.size())));
    EXPECT_NE(texture.name, 0u);
    EXPECT_EQ(gl.count("glTexImage2D") + gl.count("glCompressedTexImage2D"), 0);
    // The bind is the last call, so no filter or wrap mode is set either. The name exists all the
    // same and has to be unloaded.
    EXPECT_EQ(gl.calls().back(), RecordingGL::call("glBindTexture", GL_TEXTURE_2D, texture.name));
    texture.Unload();
}

// Texture files from the asset tree, on the real host.
class TextureFiles : public test::PageFiles
{
protected:
    void SetUp() override
    {
        PageFiles::SetUp();
        bytes.resize(4096, 0);
        file = TextureFile(0x12, 2, 2, 0xff000000u, std::vector<unsigned char>(16, 0xff));
    }

    // Writes whatever the file member holds at that moment, so a test that changes it must do so
    // before this call.
    void Put(const std::string& name) { assets.write(name + ".pvr", std::string(file.begin(), file.end())); }

    // Backing memory for the scratch allocators, with ample room for the small file.
    lang::Array<uint8_t> bytes;
    std::vector<unsigned char> file;
};

TEST_F(TextureFiles, LocationBackgroundsAreSampledNearestAndEverythingElseLinearly)
{
    struct Case
    {
        const char* path;
        int filter;
    };
    // Only the full background path gets nearest sampling. Similar names without the folder, with
    // one digit or three, stay linear.
    const Case cases[] = {
        {"Game/LocationBackgrounds/LocationBackground07", GL_NEAREST},
        {"LocationBackground7", GL_LINEAR},
        {"LocationBackground123", GL_LINEAR},
        {"Game/GameItems", GL_LINEAR},
    };
    for (const Case& c : cases)
    {
        Put(c.path);
        SequentialAllocator scratch(&bytes);
        Texture texture;
        RecordingGL gl;
        TextureUtils::LoadCompressedTexture(texture, c.path, scratch);
        EXPECT_EQ(gl.calls("glTexParameteri").back(),
                  RecordingGL::call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, c.filter))
            << c.path;
        // The load ends with four parameter calls, the first setting the horizontal wrap and the
        // last the magnification filter.
        EXPECT_EQ(gl.calls("glTexParameteri").at(gl.count("glTexParameteri") - 4),
                  RecordingGL::call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        EXPECT_EQ(scratch.GetBytesUsed(), 0) << "the scratch memory is given back";
        texture.Unload();
    }
}

TEST_F(TextureFiles, MissingOversizedAndTruncatedFilesThrowNamingTheFile)
{
    // The whole file is written first and then cut to 40 bytes for the second one, so this order
    // matters.
    Put("Big");
    file.resize(40);
    Put("Cut");
    lang::Array<uint8_t> tiny;
    // Too small for the complete file, so that load fails for lack of room. The cut file gets the
    // large memory and fails on its contents instead.
    tiny.resize(32, 0);
    struct Case
    {
        const char* path;
        lang::Array<uint8_t>* memory;
        const char* message;
    };
    const Case cases[] = {
        {"Missing", &bytes, "Failed to open Missing.pvr"},
        {"Big", &tiny, "Texture file Big.pvr does not fit the scratch memory"},
        {"Cut", &bytes, "Texture file Cut.pvr is shorter than its header says"},
    };
    for (const Case& c : cases)
    {
        SequentialAllocator scratch(c.memory);
        // Something is allocated before the load. The count of zero afterwards shows that a failed
        // load empties the allocator completely, the caller's earlier allocations included.
        ASSERT_NE(scratch.Allocate(8, 4), nullptr);
        Texture texture;
        EXPECT_EQ(test::errorOf<io::IOException>(
                      [&] { TextureUtils::LoadCompressedTexture(texture, c.path, scratch); }),
                  c.message);
        EXPECT_EQ(scratch.GetBytesUsed(), 0) << c.path;
        EXPECT_EQ(texture.name, 0u) << c.path;
    }
}

} // namespace
} // namespace zq

namespace zq
{
namespace
{

// The engine draws on the same GL between the level's loads, trusting its GL state cache: whatever a
// load binds must not leave the engine's image drawn without its texture.
TEST_F(TextureFiles, TheEnginesLastImageStaysTexturedAfterALevelTextureLoads)
{
    const lang::Ptr<gr::Context> engine =
        gr::EGL_createContext(surface.width(), surface.height(), gr::Context::ORIENTATION_0);
    const lang::Ptr<gr::Image> red = engine->createImage(4, 4, 0, gr::SurfaceFormat::SURFACE_B8G8R8, nullptr);
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 16; ++i)
    {
        pixels.insert(pixels.end(), {255, 0, 0});
    }
    // The source pitch is 4 * 3 = 12 bytes, as the rows are packed without padding.
    red->blt(0, 0, pixels.data(), 4 * 3, 0, 4, 4, red->format(), nullptr, gr::SurfaceFormat());
    // Stretches the image over the whole surface, so the centre pixel tells whether its texture
    // was in place.
    const auto drawRed = [&]
    {
        engine->clear(0xFF0000FF, true, false, false);
        red->draw(engine.ptr(), 0.0f, 0.0f, 0, 0, 4, 4, static_cast<float>(surface.width()),
                  static_cast<float>(surface.height()));
        engine->present();
        return surface.pixel(surface.width() / 2, surface.height() / 2);
    };
    Put("Game/GameItems");
    struct Case
    {
        const char* name;
        std::function<void(Texture&)> load;
    };
    const Case cases[] = {
        {"blank", [](Texture& t) { t.CreateBlank(8, 8, TextureFormat::RGBA8888, false); }},
        {"file", [&](Texture& t) { EXPECT_TRUE(t.Load(file.data(), static_cast<int>(file.size()))); }},
        {"asset",
         [&](Texture& t)
         {
             SequentialAllocator scratch(&bytes);
             TextureUtils::LoadCompressedTexture(t, "Game/GameItems", scratch);
         }},
        {"new pixels",
         [&](Texture& t)
         {
             t.CreateBlank(2, 2, TextureFormat::RGBA8888, false);
             // The temporary vector lives until the end of this statement, so SetData must be done
             // with the pixels when it returns.
             t.SetData(std::vector<unsigned char>(16, 0xff).data());
         }},
    };
    const test::GlesContext::Rgba opaqueRed = {255, 0, 0, 255};
    for (const Case& c : cases)
    {
        // This draw leaves the engine's cache believing that its own texture is bound, which is
        // the state the load must not spoil. From the second case on it also checks that the
        // previous unload did no harm.
        ASSERT_EQ(drawRed(), opaqueRed) << c.name;
        Texture texture;
        c.load(texture);
        EXPECT_EQ(drawRed(), opaqueRed) << c.name;
        texture.Unload();
    }
}

} // namespace
} // namespace zq
