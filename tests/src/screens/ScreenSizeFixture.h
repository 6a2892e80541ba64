/*
 * Runs a test once for each screen size, with the game's parameters, assets, GL surface and
 * application all made for that size. The screen parameters are static, so the fixture saves them
 * before deriving new ones and restores them once the application and the surface are gone. The
 * rectangle helpers turn views into screen frames and compare them, which lets layout tests state
 * their rules without fixed coordinates.
 */
#pragma once

#include "GameApp/GameApp.h"
#include "crypto/KeyStore.h"
#include "framework/AndroidOSInterface.h"
#include "game/BitmapFont.h"
#include "gr/EGL_Context.h"
#include "lang/Ptr.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/BackgroundMusic.h"
#include "screens/ResourceGroups.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "src/screens/ScreenApp.h"
#include "support/ActivityFixture.h"
#include "support/GlesContext.h"
#include "support/TempDir.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LabelView.h"
#include "ui/widgets/View.h"
#include "world/GameState.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>

namespace screentest
{

// Serves as the test parameter, and its two numbers go unchanged to the parameter derivation, the
// GL surface and the engine's context.
struct ScreenSize
{
    int width;
    int height;
};

// The screen sizes the game is laid out for: 3:2, 5:3, 4:3 and 16:9, over every asset profile.
inline const ScreenSize ScreenSizes[] = {{480, 320},  {800, 480},  {960, 640},   {1024, 768},
                                         {1136, 640}, {1280, 720}, {1920, 1080}, {2048, 1536}};

// "480x320", for the names of the tests of each size.
inline std::string SizeName(const testing::TestParamInfo<ScreenSize>& info)
{
    // GoogleTest accepts only letters, digits and underscores in such a name, hence the plain "x"
    // between the numbers.
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// ---- Frames on the screen

// The view's frame in the coordinates of the screen.
inline UIRect OnScreen(const UI::View& view)
{
    // The global position is used because frames of views with different parents are compared. The
    // size is the view's own, with no scale applied here.
    const UIPoint at = view.GetGlobalPosition();
    return {at.x, at.y, view.GetSize().width, view.GetSize().height};
}

// Shared edges count as inside and there is no tolerance. An inner frame at x 90 with width 20
// ends at 110, so it is not inside an outer one that ends at 100.
inline bool Inside(const UIRect& inner, const UIRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Whether two frames share no pixel; touching edges are apart.
inline bool Apart(const UIRect& a, const UIRect& b)
{
    // A gap along one axis is enough. Spans 0 to 50 and 40 to 60 overlap across, so only the
    // vertical comparisons can still part those frames.
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

// The game's screen parameters and asset profile as the application derives them for a screen of the
// test's size, over the built asset tree: the host's classes in the test's JVM, a GLES 1.1 pbuffer of
// that size, an application holding a game state, and the common group loaded. The parameters are put
// back afterwards.
class ScreenSizeFixture : public test::ActivityFixture,
                          public test::ScreenApp,
                          public testing::WithParamInterface<ScreenSize>
{
protected:
    // The order matters: the old parameters are saved before they are overwritten, the size is
    // derived before the surface and context are made, and the context exists before StartApp
    // passes it to the application. The common group comes last, when the proxy has its source.
    void SetUp() override
    {
        ActivityFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path mine = fs::path(assets.path()) / "Data";
        fs::create_directory(mine);
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(LU4M_ASSET_TREE) / "Data"))
        {
            // Only the direct entries of Data are linked, so a subfolder is one link to the built
            // tree. A test that wrote below such a folder would write into the built tree itself.
            fs::create_symlink(entry.path(), mine / entry.path().filename());
        }
        ASSERT_TRUE(crypto::KeyStore::load(
            test::TempDir::read(std::string(LU4M_ASSET_TREE) + "/config/keys.txt").c_str()));
        m_saved.Save();
        const ScreenSize size = GetParam();
        zq::deriveScreenParameters(size.width, size.height, 0);
        // The profile is picked from the native size, which the line above has just written.
        zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);
        gl = std::make_unique<test::GlesContext>(size.width, size.height);
        ASSERT_TRUE(gl->ok()) << gl->error();
        context = gr::EGL_createContext(size.width, size.height, gr::Context::ORIENTATION_0);
        StartApp();
        UI::ResourceProxy* const proxy = UI::ResourceProxy::Instance();
        // The proxy takes ownership of the resource groups, which it needs before Load can be
        // asked for a group.
        proxy->Initialize(context.ptr(), std::make_unique<UI::ResourceGroups>());
        UI::SceneManager::Instance()->Init(context.ptr());
        proxy->Load(UI::ResourceProxy::LOAD_COMMON);
    }

    void TearDown() override
    {
        // The application, the singletons and the engine's context go first, while the GL surface
        // still exists for anything they release. The parameters are restored only after nothing
        // built for this size is left.
        StopApp();
        gl.reset();
        m_saved.Restore();
        ActivityFixture::TearDown();
    }

    // Both read the derived parameters at the time of the call, so they give the test's size only
    // between SetUp and TearDown.
    static float ScreenWidth() { return static_cast<float>(zq::GameParams::NativeScreenWidth); }
    static float ScreenHeight() { return static_cast<float>(zq::GameParams::NativeScreenHeight); }

    static UIRect Screen() { return {0.0f, 0.0f, ScreenWidth(), ScreenHeight()}; }

    // Whether the label's text fits its frame: the wrapped rows within its height, one row within its
    // width.
    static bool TextFits(const UI::LabelView& label)
    {
        const game::BitmapFont* const font = UI::ResourceProxy::Instance()->GetFont(label.GetFontName());
        if (!font)
        {
            // A label whose font is not loaded counts as not fitting, so a missing font fails the
            // test instead of passing unmeasured.
            return false;
        }
        if (!label.IsWordWrapping())
        {
            // A single row gets no slack: a text one pixel wider than its frame does not fit.
            return static_cast<float>(font->getStringWidth(label.GetText(), 0, INT_MAX)) <=
                   label.GetSize().width;
        }
        const float rows = static_cast<float>(label.GetRows().size());
        // One pixel of slack absorbs rounding. Three rows with a leading of 20 at scale 0.5 need
        // 30, which still fits a frame 29 high.
        return rows * static_cast<float>(font->getLeading()) * label.GetTextScale() <=
               label.GetSize().height + 1.0f;
    }

    // Declared here rather than in ScreenApp because its size depends on the test parameter.
    std::unique_ptr<test::GlesContext> gl;

private:
    // What deriving the screen parameters and picking the profile write.
    struct SavedParameters
    {
        void Save()
        {
            // The position in each array is the only link between Save and Restore, so both lists
            // have to change together. A new parameter also needs a larger array: with the size
            // raised but no value listed here, the last element would silently be zero.
            gameInts = {zq::GameParams::ScreenWidth, zq::GameParams::ScreenHeight,
                        zq::GameParams::Orientation, zq::GameParams::NativeScreenWidth,
                        zq::GameParams::NativeScreenHeight};
            // The correction factor takes the first two places, which puts the floor height at
            // index 2.
            gameFloats = {zq::GameParams::AnchorAspectCorrectionFactor[0],
                          zq::GameParams::AnchorAspectCorrectionFactor[1],
                          zq::GameParams::FloorHeightInPixels,
                          zq::GameParams::PixelScale,
                          zq::GameParams::WorldScaleWithFloor,
                          zq::GameParams::LetterBoxFrameWidth,
                          zq::GameParams::LetterBoxViewportYOffset};
            letterBox = zq::GameParams::LetterBox;
            deviceInts = {zq::DeviceParams::ScreenWidth, zq::DeviceParams::ScreenHeight,
                          zq::DeviceParams::LevelThumbProfile, zq::DeviceParams::SolutionThumbProfile};
            aspect = zq::DeviceParams::ScreenAspectRatio;
            widescreen = zq::DeviceParams::AssetScalingForWidescreen;
            platform = zq::DeviceParams::Platform;
            profile = zq::DeviceParams::AssetProfile;
        }

        void Restore() const
        {
            zq::GameParams::ScreenWidth = gameInts[0];
            zq::GameParams::ScreenHeight = gameInts[1];
            zq::GameParams::Orientation = gameInts[2];
            zq::GameParams::NativeScreenWidth = gameInts[3];
            zq::GameParams::NativeScreenHeight = gameInts[4];
            zq::GameParams::AnchorAspectCorrectionFactor[0] = gameFloats[0];
            zq::GameParams::AnchorAspectCorrectionFactor[1] = gameFloats[1];
            zq::GameParams::FloorHeightInPixels = gameFloats[2];
            zq::GameParams::PixelScale = gameFloats[3];
            zq::GameParams::WorldScaleWithFloor = gameFloats[4];
            zq::GameParams::LetterBoxFrameWidth = gameFloats[5];
            zq::GameParams::LetterBoxViewportYOffset = gameFloats[6];
            zq::GameParams::LetterBox = letterBox;
            zq::DeviceParams::ScreenWidth = deviceInts[0];
            zq::DeviceParams::ScreenHeight = deviceInts[1];
            zq::DeviceParams::LevelThumbProfile = deviceInts[2];
            zq::DeviceParams::SolutionThumbProfile = deviceInts[3];
            zq::DeviceParams::ScreenAspectRatio = aspect;
            zq::DeviceParams::AssetScalingForWidescreen = widescreen;
            zq::DeviceParams::Platform = platform;
            zq::DeviceParams::AssetProfile = profile;
        }

        std::array<int, 5> gameInts{};
        std::array<float, 7> gameFloats{};
        bool letterBox = false;
        std::array<int, 4> deviceInts{};
        float aspect = 1.0f;
        bool widescreen = false;
        lang::String platform;
        lang::String profile;
    };

    // Filled in SetUp before the first derivation, as the values belong to the whole process and
    // would carry over into later tests.
    SavedParameters m_saved;
};

} // namespace screentest
