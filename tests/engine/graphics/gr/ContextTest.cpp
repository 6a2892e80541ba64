/*
 * Checks the device-independent part of Context through a fake one: orientation handling, scene
 * scope, platform names, statistics and image loading. The fake takes a physical size and an
 * orientation, and it stores the name and bytes of an image request for inspection. A separate
 * record outside the context notes scenes and destruction, so these can still be read once the
 * context is gone. The loading tests use fixtures that supply asset and data directories.
 */
#include "gr/Context.h"

#include "FakeContext.h"
#include "engine/core/io/AppDataFixture.h"
#include "engine/core/io/AssetHostFixture.h"
#include "io/IOException.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using gr::Context;
using test::FakeContext;

TEST(Context, AspectIsLogicalWidthOverHeight)
{
    EXPECT_FLOAT_EQ(FakeContext(480, 320, Context::ORIENTATION_0).aspect(), 1.5f);
    // A quarter turn exchanges the sides: the physical 480 x 320 becomes a logical 320 x 480.
    EXPECT_FLOAT_EQ(FakeContext(480, 320, Context::ORIENTATION_90).aspect(), 320.0f / 480.0f);
}

// A logical point and the screen point it should map to under one orientation.
struct TransformCase
{
    Context::OrientationType orientation;
    int x;
    int y;
    int screenX;
    int screenY;
};

class TransformPointToScreen : public testing::TestWithParam<TransformCase>
{
};

// The logical surface is 800 x 480 in every orientation.
TEST_P(TransformPointToScreen, RotatesByOrientation)
{
    const TransformCase& c = GetParam();
    const bool quarterTurn =
        c.orientation == Context::ORIENTATION_90 || c.orientation == Context::ORIENTATION_270;
    // For quarter turns the physical size is passed with its sides exchanged, which is what keeps
    // the logical size the same across the table.
    const FakeContext context(quarterTurn ? 480 : 800, quarterTurn ? 800 : 480, c.orientation);
    // The method changes its arguments in place, so the shared case data is copied first.
    int x = c.x;
    int y = c.y;
    context.transformPointToScreen(x, y);
    EXPECT_EQ(x, c.screenX);
    EXPECT_EQ(y, c.screenY);
}

// The half turn subtracts from the full size, not from size minus one, so (0, 0) maps to (800,
// 480) and back. The last row casts 7, which is none of the four orientations, and expects the
// point unchanged.
INSTANTIATE_TEST_SUITE_P(Context, TransformPointToScreen,
                         testing::Values(TransformCase{Context::ORIENTATION_0, 10, 20, 10, 20},
                                         TransformCase{Context::ORIENTATION_90, 10, 20, 20, 470},
                                         TransformCase{Context::ORIENTATION_180, 0, 0, 800, 480},
                                         TransformCase{Context::ORIENTATION_180, 800, 480, 0, 0},
                                         TransformCase{Context::ORIENTATION_270, 10, 20, 780, 10},
                                         TransformCase{static_cast<Context::OrientationType>(7), 10, 20, 10,
                                                       20}));

TEST(Context, RenderSceneKeepsContextAliveAfterItsLastPointerWent)
{
    // Declared before the context so that it is destroyed after it; the context still reports to
    // it while being destroyed.
    test::ContextRecord record;
    lang::Ptr<Context> context(new FakeContext(480, 320, Context::ORIENTATION_0, &record));
    {
        const Context::RenderScene scene(context.ptr());
        EXPECT_EQ(record.scenesBegun, 1);
        // Drops the test's own pointer. From here the scene holds the last reference, so the
        // context has to survive until the scene has ended.
        context = nullptr;
        EXPECT_FALSE(record.destroyed);
        EXPECT_EQ(record.scenesEnded, 0);
    }
    EXPECT_EQ(record.scenesEnded, 1);
    EXPECT_TRUE(record.destroyed);
}

TEST(Context, NamesAndDescribesPlatformsWithinTheTableOnly)
{
    // The order matters: each row's position is the numeric value of its PlatformType.
    const std::pair<const char*, const char*> table[] = {
        {"dx", "DirectX"},           {"egl", "OpenGL ES 1.1"}, {"psp", "Playstation Portable"},
        {"sw", "Software Renderer"}, {"n3d", "Nokia N3D"},     {"gles2", "OpenGL ES 2.0"},
        {"gl1", "OpenGL 1.4"},       {"gl2", "OpenGL 2.0"},    {"openvg", "OpenVG 1.1"},
    };
    for (int i = 0; i < 9; ++i)
    {
        const auto platform = static_cast<Context::PlatformType>(i);
        EXPECT_STREQ(Context::getString(platform), table[i].first);
        EXPECT_STREQ(Context::getDescription(platform), table[i].second);
    }
    // Probes just before the first entry, just past the last and far outside, since a cast can
    // bring any number in.
    for (const int outside : {-1, 9, 1000})
    {
        EXPECT_STREQ(Context::getString(static_cast<Context::PlatformType>(outside)), "");
        EXPECT_STREQ(Context::getDescription(static_cast<Context::PlatformType>(outside)), "");
    }
    EXPECT_STREQ(FakeContext(1, 1, Context::ORIENTATION_0).platformString(), "egl");
}

TEST(Context, StartsWithZeroStatisticsAndShadowingOff)
{
    FakeContext context(1, 1, Context::ORIENTATION_0);
    EXPECT_FALSE(context.isTextureShadowingEnabled());
    context.enableTextureShadowing(true);
    EXPECT_TRUE(context.isTextureShadowingEnabled());

    // Has to be a reference: the counts written below and the reset are meant to act on the
    // context's own statistics.
    Context::Statistics& statistics = context.statistics();
    EXPECT_EQ(statistics.verticesDrawn, 0u);
    EXPECT_EQ(statistics.imagesCreated, 0u);
    statistics.verticesDrawn = 12;
    statistics.imagesCreated = 3;
    statistics.reset();
    EXPECT_EQ(statistics.verticesDrawn, 0u);
    EXPECT_EQ(statistics.imagesCreated, 0u);
}

using ContextAssets = test::AssetHostFixture;

TEST_F(ContextAssets, CreatesImageFromAssetStream)
{
    // The length is given explicitly, so the content does not depend on where a terminator would
    // be found.
    assets.write("Data/picture.png", std::string("\x89PNG\r\n", 6));
    FakeContext context(1, 1, Context::ORIENTATION_0);
    // The null result comes from the fake, which makes no image. What counts is the name and the
    // bytes it was handed.
    EXPECT_EQ(context.createImage(lang::String("Data/picture.png")), nullptr);
    EXPECT_EQ(context.imageName, "Data/picture.png");
    EXPECT_EQ(context.imageBytes, std::string("\x89PNG\r\n", 6));
}

TEST_F(ContextAssets, PassesOnFailureToOpenAsset)
{
    FakeContext context(1, 1, Context::ORIENTATION_0);
    EXPECT_THROW(context.createImage(lang::String("Data/missing.png")), io::IOException);
    // The name is still unset, so opening failed before the fake was asked to create anything.
    EXPECT_EQ(context.imageName, "");
}

using ContextAppData = test::AppDataFixture;

TEST_F(ContextAppData, CreatesImageFromDataDirectoryFile)
{
    write("thumb.jpg", "\xFF\xD8\xFF");
    FakeContext context(1, 1, Context::ORIENTATION_0);
    EXPECT_EQ(context.createImageFromAppData(lang::String("thumb.jpg")), nullptr);
    EXPECT_EQ(context.imageName, "thumb.jpg");
    EXPECT_EQ(context.imageBytes, "\xFF\xD8\xFF");
    // A missing file is reported by the same exception type as a missing asset, so callers can
    // handle both alike.
    EXPECT_THROW(context.createImageFromAppData(lang::String("absent.jpg")), io::IOException);
}

} // namespace
