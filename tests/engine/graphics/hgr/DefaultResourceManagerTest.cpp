/*
 * Follows a resource manager from its installation as a global to its use for textures and
 * particle systems. The first tests need a fake context and no files, and watch reference counts
 * and file names. The others write small assets, register texture files by base name from a list
 * or a bundle index, and then load by name, checking which files the context was asked for. The
 * last one joins these steps and reads pixels back after a camera has drawn a loaded particle.
 */
#include "hgr/DefaultResourceManager.h"

#include "../gr/FakeContext.h"
#include "ParticleFiles.h"
#include "SceneFixture.h"
#include "engine/core/io/AssetHostFixture.h"
#include "hgr/Globals.h"
#include "hgr/ParticleSystem.h"
#include "io/FileBundle.h"
#include "io/IOException.h"
#include "io/PathName.h"
#include "lang/GlobalStorage.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using lang::GlobalStorage;

class DefaultResourceManagerTest : public ::testing::Test
{
protected:
    // The globals outlive a test, so they are cleaned up here even when an assertion ends the test
    // early. Otherwise the next test would start with a manager installed.
    void TearDown() override { hgr::Globals::cleanup(); }

    // Reads the global directly instead of asking the manager class, so looking creates nothing.
    // Null means either that there are no globals yet or that they hold no manager.
    static hgr::ResourceManager* installed()
    {
        const hgr::Globals* globals = GlobalStorage::sm_instance.hgrGlobals;
        return globals ? globals->resourceManager.ptr() : nullptr;
    }
};

// The start-up and shut-down of the entry layer: install, hand over, uninstall, clean up.
TEST_F(DefaultResourceManagerTest, InstalledManagerLivesUntilReplacedOrCleanedUp)
{
    // The test is about creation on first use, so it has to start without globals.
    ASSERT_EQ(GlobalStorage::sm_instance.hgrGlobals, nullptr);
    test::ContextRecord contextRecord;
    lang::Ptr<gr::Context> context = new test::FakeContext(8, 8, gr::Context::ORIENTATION_0, &contextRecord);
    lang::Ptr<hgr::DefaultResourceManager> first = new hgr::DefaultResourceManager(context.ptr());
    hgr::DefaultResourceManager::set(first.ptr());
    ASSERT_NE(GlobalStorage::sm_instance.hgrGlobals, nullptr) << "made on first use";
    EXPECT_EQ(installed(), first.ptr());
    hgr::DefaultResourceManager::set(first.ptr());
    // The two references are the local Ptr and the globals. Installing the same object again must
    // neither add one nor destroy it on the way.
    EXPECT_EQ(first->referenceCount(), 2) << "installing the installed one again keeps it";

    // The new manager is held by the globals alone, so uninstalling it destroys it.
    hgr::DefaultResourceManager::set(new hgr::DefaultResourceManager(context.ptr()));
    EXPECT_EQ(first->referenceCount(), 1);
    // The three references to the context are the local Ptr, the first manager and the
    // replacement.
    EXPECT_EQ(context->referenceCount(), 3);
    hgr::DefaultResourceManager::set(nullptr);
    EXPECT_EQ(installed(), nullptr);
    EXPECT_EQ(context->referenceCount(), 2) << "the replaced manager is gone with its reference";

    hgr::DefaultResourceManager::set(first.ptr());
    // Dropping both local references leaves one chain of ownership: the globals hold the manager
    // and the manager holds the context. Cleaning up must then release both.
    first = nullptr;
    context = nullptr;
    EXPECT_FALSE(contextRecord.destroyed) << "the installed manager holds its context";
    hgr::Globals::cleanup();
    EXPECT_EQ(GlobalStorage::sm_instance.hgrGlobals, nullptr);
    EXPECT_TRUE(contextRecord.destroyed);
    // A second cleanup finds no globals and must do nothing.
    hgr::Globals::cleanup();
}

// The replacement works by length and does not look for a dot. "abcde" loses its last four
// characters and becomes "a.pvr", while "abcd" would have nothing left and stays as it is. An
// empty extension turns replacement off.
TEST(DefaultResourceManager, ReplacementExtensionTakesTheLastFourCharacters)
{
    struct Case
    {
        const char* extension;
        const char* name;
        const char* fileName;
    };
    lang::Ptr<gr::Context> context = new test::FakeContext(8, 8, gr::Context::ORIENTATION_0);
    for (const Case& c : {Case{".pvr", "tex/a.png", "tex/a.pvr"}, Case{".pvr", "abcd", "abcd"},
                          Case{".pvr", "abcde", "a.pvr"}, Case{"", "tex/a.png", "tex/a.png"}})
    {
        hgr::DefaultResourceManager manager(context.ptr());
        manager.replaceTextureExtension(c.extension);
        EXPECT_EQ(std::string(manager.getTextureSystemFilename(c.name).c_str()), c.fileName) << c.name;
    }
}

// The real host serving a fresh asset tree, a real GLES 1.1 surface and the platform context over it, and
// a manager over that context.
class ResourceManagerAssets : public test::AssetHostFixture
{
protected:
    // The base class comes first, since it prepares the host and the assets. The EGL_State values
    // are static and would carry over from an earlier test, so they are reset to match the new
    // surface before a context is made over it.
    void SetUp() override
    {
        AssetHostFixture::SetUp();
        ASSERT_TRUE(surface.ok()) << surface.error();
        EGL_State::sm_defaults = EGL_State();
        EGL_State::sm_current = EGL_State::sm_defaults;
        context = new test::PlatformContext(surface.width(), surface.height(), gr::Context::PLATFORM_EGL);
        manager = new hgr::DefaultResourceManager(context.ptr());
    }

    // Releases run from user to used: the manager, the context, then whatever is still installed
    // globally, and the assets last. The surface is a member, so it is still there while these go.
    void TearDown() override
    {
        manager = nullptr;
        context = nullptr;
        hgr::Globals::cleanup();
        AssetHostFixture::TearDown();
    }

    // Gives the file registered for a base name, and an empty string when there is none.
    std::string fileOf(const char* baseName) const
    {
        return manager->textureResource(baseName).fileName.c_str();
    }

    // Declared before its users, so it is destroyed after them.
    test::GlesContext surface;
    lang::Ptr<test::PlatformContext> context;
    lang::Ptr<hgr::DefaultResourceManager> manager;
};

TEST_F(ResourceManagerAssets, ListFileRegistersEveryLineUnderItsBaseName)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> registered;
    };
    // Lines may end in CR LF, LF or a lone CR at the end of the text, and no stray CR may stay in
    // a name. In the last case two lines share the base name "a", and the later one replaces the
    // earlier.
    const Case cases[] = {{"a.png\r\nb.png", {"tex/a.png", "tex/b.png"}},
                          {"a.png\nb.png\n", {"tex/a.png", "tex/b.png"}},
                          {"a.png\r", {"tex/a.png", ""}},
                          {"a.png\nsub/b.tga\nold/a.png", {"tex/old/a.png", "tex/sub/b.tga"}}};
    for (const Case& c : cases)
    {
        // A new manager for each case, so names registered by the previous one cannot make it
        // pass.
        manager = new hgr::DefaultResourceManager(context.ptr());
        assets.write("tex/list.txt", c.text);
        manager->getTextureResources(io::PathName("tex"), "tex/list.txt");
        EXPECT_EQ((std::vector<std::string>{fileOf("a"), fileOf("b")}), c.registered) << c.text;
        // The folder and the extension are stripped before the lookup, so this asks for "a".
        EXPECT_TRUE(manager->isTextureCached("elsewhere/a.pvr")) << "by its base name";
        EXPECT_EQ(manager->textureResource("a").texture.ptr(), nullptr) << "registered, not loaded";
    }
}

TEST_F(ResourceManagerAssets, ListFileWithAnOverlongLineOrNoneAtAllIsRefused)
{
    // 256 characters are one too many. The message counts lines from 1, and the short line before
    // makes this the second.
    assets.write("tex/long.txt", "a.png\n" + std::string(256, 'x') + "\n");
    EXPECT_EQ(test::errorOf<io::IOException>(
                  [&] { manager->getTextureResources(io::PathName("tex"), "tex/long.txt"); }),
              "Line 2 of texture list tex/long.txt is longer than 255 characters");
    EXPECT_EQ(fileOf("a"), "tex/a.png") << "the lines before it stay registered";
    // 255 characters and a dot are again 256, this time without a line end: the limit also holds
    // for a last line that is not terminated.
    assets.write("tex/edge.txt", std::string(255, 'y') + ".");
    EXPECT_THROW(manager->getTextureResources(io::PathName("tex"), "tex/edge.txt"), io::IOException);
    EXPECT_THROW(manager->getTextureResources(io::PathName("tex"), "tex/none.txt"), io::IOException);
}

TEST_F(ResourceManagerAssets, BundleIndexRegistersFilesWhosePathsHoldTheFolder)
{
    // Two files share the base name "t", one has the folder name inside a longer one, and one does
    // not contain it at all.
    io::FileBundle bundle;
    for (const char* file : {"tex/a/t.png", "tex/b/t.png", "other/texture/u.png", "else/v.png"})
    {
        bundle.addFile(file, "textures.bundle", 0, 16);
    }
    // The test does not assume an iteration order. It walks the bundle itself to find which of the
    // two "t" files comes first, and expects that one below.
    std::string firstT;
    for (io::FileBundle::Iterator it = bundle.begin(); it != bundle.end(); ++it)
    {
        const std::string file = it.key().c_str();
        if (firstT.empty() && file.find("/t.png") != std::string::npos)
        {
            firstT = file;
        }
    }
    hgr::DefaultResourceManager pathless(context.ptr());
    // A name without a folder gives nothing to match paths against, so nothing is registered.
    pathless.getTextureResourcesFromBundleIndex("t.png", &bundle);
    EXPECT_FALSE(pathless.isTextureCached("t"));

    // The folder alone matters here: the bundle has no any.png. Matching is by substring, so "tex"
    // also finds "texture". Unlike in a list file, a later file with the same base name does not
    // replace the first.
    manager->getTextureResourcesFromBundleIndex("tex/any.png", &bundle);
    EXPECT_EQ(fileOf("t"), firstT) << "the first in the bundle's order wins";
    EXPECT_EQ(fileOf("u"), "other/texture/u.png") << "its path holds tex";
    EXPECT_FALSE(manager->isTextureCached("v"));
}

TEST_F(ResourceManagerAssets, TextureFallsBackToItsRegisteredBaseName)
{
    context->fakeTextures = true;
    // The context can load this one file, so a request for another name must fail and lead to the
    // fallback.
    context->textureFiles = {{"tex/a.png", 1}};
    assets.write("tex/list.txt", "a.png\n");
    manager->getTextureResources(io::PathName("tex"), "tex/list.txt");

    // The full name is tried first. When that fails, the base name "a" leads to the file
    // registered from the list, and the texture is stored there.
    gr::Texture* const texture = manager->getTexture("other/a.pvr");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(context->requestedTextures, (std::vector<std::string>{"other/a.pvr", "tex/a.png"}));
    EXPECT_EQ(manager->getTexture("a"), texture) << "the base name's entry holds it";
    EXPECT_EQ(manager->textureResource("other/a.pvr").texture.ptr(), nullptr) << "the full name stays empty";

    context->requestedTextures.clear();
    EXPECT_THROW(manager->getTexture("missing/z.png"), gr::GraphicsException);
    // With no other file registered for "z", the second attempt asks for the same name again
    // before the exception gets out.
    EXPECT_EQ(context->requestedTextures, (std::vector<std::string>{"missing/z.png", "missing/z.png"}));
    EXPECT_TRUE(manager->isTextureCached("missing/z.png")) << "the failed load leaves its entry";

    manager->replaceTextureExtension(".pvr");
    context->textureFiles = {{"tex/b.pvr", 1}};
    context->requestedTextures.clear();
    EXPECT_NE(manager->getTexture("tex/b.png"), nullptr);
    // The extension is changed before the context is asked, so tex/b.png is never requested.
    EXPECT_EQ(context->requestedTextures, (std::vector<std::string>{"tex/b.pvr"}));
}

TEST_F(ResourceManagerAssets, ReleasingUnusedTexturesCountsTheirBytesAndKeepsTheEntries)
{
    context->fakeTextures = true;
    context->textureFiles = {{"a.png", 1}, {"b.png", 1}};
    manager->getTexture("a.png");
    // This Ptr is the use from outside that keeps b.png loaded; a.png is held by the manager
    // alone.
    const lang::Ptr<gr::Texture> held = manager->getTexture("b.png");
    // Two bytes for each pixel, 64 * 64 * 2 = 8192. The return value counts bytes, not textures.
    EXPECT_EQ(manager->releaseUnusedTextures(), 64 * 64 * 2) << "one 64 x 64 R5G6B5 texture";
    EXPECT_EQ(manager->textureResource("a.png").texture.ptr(), nullptr);
    EXPECT_TRUE(manager->isTextureCached("a.png"));
    EXPECT_EQ(manager->textureResource("b.png").texture.ptr(), held.ptr()) << "still used outside";
    // The remaining texture is in use, so a second call frees nothing.
    EXPECT_EQ(manager->releaseUnusedTextures(), 0);
}

TEST_F(ResourceManagerAssets, ParticleSystemsShareOnePrototypePerBaseName)
{
    context->fakeTextures = true;
    context->textureFiles = {{"fx/smoke.png", 1}, {"look/smoke.png", 1}};
    // Both folders have a smoke.png, so the requested path tells which folder was used.
    assets.write("fx/smoke.txt", test::particleFile(test::validParticleKeys()));

    hgr::ParticleSystem* const prototype = manager->getParticleSystem("fx/smoke.txt", "", "");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(std::string(prototype->name().c_str()), "fx/smoke.txt");
    const hgr::ParticleSystem::Description& d = *prototype->description();
    ASSERT_NE(d.shader.ptr(), nullptr);
    EXPECT_EQ(std::string(d.shader->name().c_str()), "sprite-alpha");
    EXPECT_NE(d.texture.ptr(), nullptr);
    EXPECT_EQ(context->requestedTextures, std::vector<std::string>{"fx/smoke.png"}) << "beside the file";

    // Later calls return new objects that share the first one's description. No other/smoke.txt
    // was written, so the second call succeeds only because the base name is found before a file
    // is opened.
    const lang::Ptr<hgr::ParticleSystem> copy = manager->getParticleSystem("fx/smoke.txt", "", "");
    const lang::Ptr<hgr::ParticleSystem> other = manager->getParticleSystem("other/smoke.txt", "", "");
    EXPECT_NE(copy.ptr(), prototype);
    EXPECT_NE(other.ptr(), prototype);
    EXPECT_EQ(copy->description(), &d);
    EXPECT_EQ(other->description(), &d) << "the same base name";

    // Another manager has its own cache, so it reads the particle file again, this time with a
    // texture folder that takes the place of the file's own.
    hgr::DefaultResourceManager elsewhere(context.ptr());
    const hgr::ParticleSystem* const looked = elsewhere.getParticleSystem("fx/smoke.txt", "look", "");
    EXPECT_EQ(context->requestedTextures.back(), "look/smoke.png") << "the texture folder given";
    EXPECT_NE(looked->description(), &d);

    EXPECT_EQ(test::errorOf<io::IOException>([&] { manager->getParticleSystem("fx/fog.txt", "", ""); }),
              "Failed to open fx/fog.txt");
    EXPECT_THROW(manager->getParticleSystem("fx/fog.txt", "", ""), io::IOException) << "nothing was cached";
}

// A particle file with a one-colour texture, loaded through the installed manager from the assets and
// drawn by a camera on the N3D path, which draws for real.
TEST_F(ResourceManagerAssets, ParticleDrawnByACameraShowsOnTheN3DPath)
{
    context->setPlatform(gr::Context::PLATFORM_N3D);
    // Installing the manager makes the get call below return this one, with its context and
    // assets.
    hgr::DefaultResourceManager::set(manager.ptr());
    test::PngFile red;
    red.width = 8;
    red.height = 8;
    // Eight rows of eight pixels with four bytes each, zeroed first. The loop sets bytes 0 and 3,
    // red and alpha, so the image is opaque red.
    red.rows.assign(8, std::string(8 * 4, '\0'));
    for (std::string& row : red.rows)
    {
        for (int x = 0; x < 8; ++x)
        {
            row[4 * x] = static_cast<char>(255);
            row[4 * x + 3] = static_cast<char>(255);
        }
    }
    assets.write("fx/red.png", red.bytes());
    test::ParticleKeys keys = test::stillParticleKeys();
    // These keys replace the defaults: a constant size, one frame, and a texture name that is
    // looked up beside the particle file.
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, const char*>>{{"particleStartSize", "CONSTANT 60"},
                                                          {"particleEndSize", "CONSTANT 60"},
                                                          {"textureFrames", "1"},
                                                          {"textureName", "red.png"},
                                                          {"shaderName", "sprite"}})
    {
        keys = test::withKey(keys, key, value);
    }
    assets.write("fx/spark.txt", test::particleFile(keys));

    const lang::Ptr<hgr::Node> root = new hgr::Node();
    const lang::Ptr<hgr::Camera> camera = new hgr::Camera();
    camera->linkTo(root.ptr());
    hgr::ParticleSystem* const system =
        hgr::DefaultResourceManager::get(context.ptr())->getParticleSystem("fx/spark.txt", "", "");
    // The default angle is close to a quarter turn, so at depth 100 the view is about 200 units
    // wide. A size of 60 covers 0.3 of that, about 19 of 64 pixels, or roughly 22 to 42 around the
    // centre.
    system->setPosition(math::float3(0, 0, 100));
    system->linkTo(root.ptr());
    test::emitOneParticle(*system, 0.1f);
    // Without a particle the pixel checks below would say nothing about drawing, so the test stops
    // here.
    ASSERT_EQ(system->particles(), 1);

    context->beginScene();
    // Clears to zero in each channel, alpha included, which is the value expected outside the
    // square.
    context->clear(0, true, true, false);
    camera->render(context.ptr());
    context->endScene();
    ASSERT_NE(system->primitive(), nullptr);
    // One particle is a square of two triangles, hence six indices.
    EXPECT_EQ(system->primitive()->indexRangeEnd(), 6);
    const test::GlesContext::Rgba redPixel{255, 0, 0, 255};
    const test::GlesContext::Rgba clear{0, 0, 0, 0};
    EXPECT_EQ(surface.pixel(32, 32), redPixel);
    EXPECT_EQ(surface.pixel(26, 38), redPixel) << "a square of about a third of the view";
    // The four corners, and a point left of the square on the centre row, which would turn red if
    // the particle were stretched sideways.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {63, 0}, {0, 63}, {63, 63}, {8, 32}})
    {
        EXPECT_EQ(surface.pixel(x, y), clear) << x << ", " << y;
    }
}

} // namespace
