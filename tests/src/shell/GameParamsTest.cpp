/*
 * Checks how a screen size turns into the static values of GameParams and DeviceParams: scales,
 * letterbox, anchor factors, asset profile and thumbnail sizes. deriveScreenParameters fills in
 * the screen values, and selectAssetProfile picks a profile from a width and a height. Both write
 * to statics that stay set after a test, so a test calls them before it reads anything. The last
 * test also looks for the chosen profile's folder on disk.
 */
#include "shell/GameParams.h"
#include "shell/DeviceParams.h"
#include "shell/Options.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace zq
{
namespace
{

// A screen size followed by everything expected to be derived from it. In each row worldScale is
// the reciprocal of pixelScale, for example 1 / 0.46875 = 2.13333.
struct ScreenCase
{
    int width;
    int height;
    float floorHeight;
    float pixelScale;
    float worldScale;
    bool letterBox;
    float frameWidth;
    float viewportYOffset;
    const char* profile;
    int levelThumb;
    int solutionThumb;
};

class ScreenParameters : public ::testing::TestWithParam<ScreenCase>
{
};

TEST_P(ScreenParameters, DerivedFromTheScreenSize)
{
    const ScreenCase& c = GetParam();
    deriveScreenParameters(c.width, c.height, 0);
    // Has to follow the derivation, because the native size it is given is one of the values
    // derived.
    selectAssetProfile(GameParams::NativeScreenWidth, GameParams::NativeScreenHeight);

    EXPECT_EQ(GameParams::NativeScreenWidth, c.width);
    EXPECT_EQ(GameParams::NativeScreenHeight, c.height);
    EXPECT_FLOAT_EQ(GameParams::FloorHeightInPixels, c.floorHeight);
    // The expected scales are written with five decimals, hence the tolerance; the whole numbers
    // below are compared as floats.
    EXPECT_NEAR(GameParams::PixelScale, c.pixelScale, 1e-5);
    EXPECT_NEAR(GameParams::WorldScaleWithFloor, c.worldScale, 1e-5);
    EXPECT_EQ(GameParams::LetterBox, c.letterBox);
    EXPECT_FLOAT_EQ(GameParams::LetterBoxFrameWidth, c.frameWidth);
    EXPECT_FLOAT_EQ(GameParams::LetterBoxViewportYOffset, c.viewportYOffset);
    EXPECT_STREQ(DeviceParams::AssetProfile.c_str(), c.profile);
    EXPECT_EQ(DeviceParams::LevelThumbProfile, c.levelThumb);
    EXPECT_EQ(DeviceParams::SolutionThumbProfile, c.solutionThumb);
}

// The rows cover screens with and without a letterbox. At 1280 x 720 the frame of 128 on both
// sides leaves 1280 - 2 * 128 = 1024 pixels, which fits the pixel scale of 1.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ScreenParameters,
    ::testing::Values(ScreenCase{480, 320, 39, 0.46875f, 2.13333f, false, 0, -6, "480X320", 65, 52},
                      ScreenCase{800, 480, 39, 0.70901f, 1.41042f, true, 53, 0, "800X480", 98, 78},
                      ScreenCase{1024, 768, 130, 1, 1, false, 0, 0, "1024X768", 175, 140},
                      ScreenCase{1280, 720, 82, 1, 1, true, 128, 0, "1024X768", 175, 140},
                      ScreenCase{2048, 1536, 130, 2, 0.5f, false, 0, 0, "2048X1536", 350, 280}));

TEST(ScreenParameters, AnchorCorrectionIsRelativeToFourByThree)
{
    // A 5:3 screen moves the two factors to opposite sides of 1, while the 4:3 screen below leaves
    // both at exactly 1.
    deriveScreenParameters(800, 480, 0);
    EXPECT_NEAR(GameParams::AnchorAspectCorrectionFactor[0], 0.83333f, 1e-5);
    EXPECT_NEAR(GameParams::AnchorAspectCorrectionFactor[1], 1.075f, 1e-5);

    deriveScreenParameters(1024, 768, 0);
    EXPECT_FLOAT_EQ(GameParams::AnchorAspectCorrectionFactor[0], 1.0f);
    EXPECT_FLOAT_EQ(GameParams::AnchorAspectCorrectionFactor[1], 1.0f);
}

TEST(ScreenParameters, SidewaysOrientationExchangesOnlyTheDeviceSize)
{
    // With orientation 1 the device size becomes 800 x 480, while the game keeps 480 x 800 as
    // passed in. The aspect ratio of 0.6 is 480 / 800.
    deriveScreenParameters(480, 800, 1);
    EXPECT_EQ(DeviceParams::ScreenWidth, 800);
    EXPECT_EQ(DeviceParams::ScreenHeight, 480);
    EXPECT_EQ(GameParams::ScreenWidth, 480);
    EXPECT_EQ(GameParams::ScreenHeight, 800);
    EXPECT_EQ(GameParams::Orientation, 1);
    EXPECT_FLOAT_EQ(DeviceParams::ScreenAspectRatio, 0.6f);
}

TEST(ScreenParameters, NamesThePlatformAndTheOptions)
{
    deriveScreenParameters(1024, 768, 0);
    EXPECT_STREQ(DeviceParams::Platform.c_str(), "android");
    ASSERT_NE(g_options.name, nullptr);
    EXPECT_STREQ(g_options.name, "Splendy_Vemo_Android");
}

// A screen size with the profile, the thumbnail sizes and the widescreen flag expected for it.
struct ProfileCase
{
    int width;
    int height;
    const char* profile;
    int levelThumb;
    int solutionThumb;
    bool widescreen;
};

class AssetProfiles : public ::testing::TestWithParam<ProfileCase>
{
};

TEST_P(AssetProfiles, FirstMatchingRowWins)
{
    const ProfileCase& c = GetParam();
    // Called directly with the size, so these cases do not depend on deriveScreenParameters.
    selectAssetProfile(c.width, c.height);
    EXPECT_STREQ(DeviceParams::AssetProfile.c_str(), c.profile);
    EXPECT_EQ(DeviceParams::LevelThumbProfile, c.levelThumb);
    EXPECT_EQ(DeviceParams::SolutionThumbProfile, c.solutionThumb);
    EXPECT_EQ(DeviceParams::AssetScalingForWidescreen, c.widescreen);
}

// Width alone does not decide: 960 x 540 gets the 800X480 profile, 960 x 640 the 1024X768 one. The
// profile name does not fix the rest either, since 1024X768 comes with level thumbnails of 130 and
// the widescreen flag, or with 175 and no flag.
INSTANTIATE_TEST_SUITE_P(Table, AssetProfiles,
                         ::testing::Values(ProfileCase{480, 320, "480X320", 65, 52, false},
                                           ProfileCase{854, 480, "800X480", 98, 78, false},
                                           ProfileCase{960, 540, "800X480", 98, 78, false},
                                           ProfileCase{1024, 600, "800X480", 98, 78, false},
                                           ProfileCase{960, 640, "1024X768", 130, 104, true},
                                           ProfileCase{1136, 640, "1024X768", 130, 104, true},
                                           ProfileCase{1280, 800, "1024X768", 175, 140, false},
                                           ProfileCase{1600, 900, "1024X768", 175, 140, false},
                                           ProfileCase{2048, 1536, "2048X1536", 350, 280, false}));

// The asset build names its profile folders by this same choice; the game's readers find them by the name.
TEST(AssetProfiles, EveryProfileNamesAFolderOfTheAssetTree)
{
    // Copies of the four statics that selectAssetProfile overwrites, put back at the end so that
    // later tests find them unchanged.
    const lang::String profile = DeviceParams::AssetProfile;
    const int levelThumb = DeviceParams::LevelThumbProfile;
    const int solutionThumb = DeviceParams::SolutionThumbProfile;
    const bool widescreen = DeviceParams::AssetScalingForWidescreen;
    // The last is a screen the table does not name, whose profile is also the one before any screen is known.
    const int screens[][2] = {{480, 320}, {800, 480}, {1136, 640}, {1024, 768}, {2048, 1536}, {0, 0}};
    for (const auto& screen : screens)
    {
        // The path built next depends on the current profile, so the selection has to come first.
        selectAssetProfile(screen[0], screen[1]);
        const lang::String fonts = SerializationUtils::AllocPathFromBundleAssets(false, "XML/Fonts.xml");
        // An EXPECT lets the loop carry on after a missing folder, so the statics are still
        // restored.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(LU4M_ASSET_TREE) + "/" + fonts.c_str()))
            << fonts.c_str();
    }
    DeviceParams::AssetProfile = profile;
    DeviceParams::LevelThumbProfile = levelThumb;
    DeviceParams::SolutionThumbProfile = solutionThumb;
    DeviceParams::AssetScalingForWidescreen = widescreen;
}

} // namespace
} // namespace zq
