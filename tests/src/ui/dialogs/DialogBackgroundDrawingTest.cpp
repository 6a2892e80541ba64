/*
 * Draws a dialog panel from the built art through a GLES context and reads the pixels back, to
 * show that its three pieces meet without a visible seam. The fixture links one profile's sheet
 * into the asset folder, opens a 1640 x 760 context and hands it to the resource proxy. The test
 * then builds the panel from property-list settings, draws it over magenta and compares rows of
 * pixels. The asset profile and the proxy are process-wide, so the order in SetUp and TearDown
 * matters.
 */
#include "ui/dialogs/DialogBackground.h"

#include "../UiRecorders.h"
#include "gr/EGL_Context.h"
#include "lang/Ptr.h"
#include "screens/GameViewEnvironment.h"
#include "screens/ResourceGroups.h"
#include "shell/DeviceParams.h"
#include "support/ActivityFixture.h"
#include "support/GlesContext.h"
#include "ui/resources/ResourceProxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

const int Width = 1640;
const int Height = 760;

using Rgba = test::GlesContext::Rgba;

// The backdrop has no green while the panel's fill has 235, so a leak of one percent already
// lowers a fill pixel's green by more than 2, past the tolerance of near().
const Rgba Magenta = {255, 0, 255, 255};
// The panel's fill in its art.
const Rgba Fill = {0xF6, 0xEB, 0xD9, 255};

// The name is both the folder under "Data" and the value put in AssetProfile; the scale sets the
// panel's height and the width of the border strip that is compared.
struct Profile
{
    const char* name;
    float scale;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the struct's bytes.
void PrintTo(const Profile& profile, std::ostream* out)
{
    *out << profile.name;
}

// The dialog panel of the built tree's art of one asset profile, drawn by the real GLES 1.1 context over
// magenta, at a place and height that are not whole pixels.
class DialogBackgroundDrawingTest : public test::ActivityFixture, public testing::WithParamInterface<Profile>
{
protected:
    void SetUp() override
    {
        ActivityFixture::SetUp();
        ASSERT_TRUE(gl.ok()) << gl.error();
        m_previousProfile = zq::DeviceParams::AssetProfile;
        zq::DeviceParams::AssetProfile = GetParam().name;
        const std::filesystem::path folder = std::filesystem::path(assets.path()) / "Data" / GetParam().name;
        std::filesystem::create_directories(folder);
        for (const char* file : {"POP_UP_POP_UP.dat", "POP_UP_POP_UP.png"})
        {
            // The folder has to exist before a link can be made in it. Both files are needed: the
            // .dat describes the sprites of the .png.
            std::filesystem::create_symlink(
                std::filesystem::path(LU4M_ASSET_TREE) / "Data" / GetParam().name / file, folder / file);
        }
        context = gr::EGL_createContext(Width, Height, gr::Context::ORIENTATION_0);
        UI::ResourceProxy::Instance()->Initialize(context.ptr(), std::make_unique<UI::ResourceGroups>());
        // False looks in the profile's folder instead of "Common", so the profile and the links
        // must be in place by now.
        UI::ResourceProxy::Instance()->CreateSpriteSheet("POP_UP_POP_UP.dat", false);
    }

    void TearDown() override
    {
        // The proxy was given a plain pointer to the context, so it goes first, while the context
        // is still alive.
        delete UI::ResourceProxy::Instance();
        context = nullptr;
        zq::DeviceParams::AssetProfile = m_previousProfile;
        ActivityFixture::TearDown();
    }

    // The panel's settings as the dialogs give them: the middle below the top, the bottom below it.
    static std::string panel(bool wide)
    {
        const std::string suffix = wide ? "Wide" : "";
        const std::string sprite = wide ? "_WIDE" : "";
        // Builds one image entry. The piece it hangs from is named by key and not by sprite, so it
        // takes the key's suffix: the wide middle becomes ImageMiddleWide with the sprite
        // DIALOG_MIDDLE_WIDE, its top anchored to the bottom of ImageTopWide.
        const auto part = [&](const std::string& key, const std::string& image, const std::string& below)
        {
            std::string entry = "<key>" + key + suffix + "</key><dict><key>Image</key><string>" + image +
                                sprite + "</string><key>AutoResize</key><true/>";
            if (!below.empty())
            {
                entry += "<key>Anchor</key><dict><key>V</key><dict><key>Self</key><string>TOP</string>"
                         "<key>View</key><dict><key>Name</key><string>" +
                         below + suffix +
                         "</string><key>Target</key><string>BOTTOM</string></dict></dict></dict>";
            }
            return entry + "</dict>";
        };
        return part("ImageTop", "DIALOG_TOP", "") + part("ImageMiddle", "DIALOG_MIDDLE", "ImageTop") +
               part("ImageBottom", "DIALOG_BOTTOM", "ImageMiddle");
    }

    void draw(UI::View& root)
    {
        // The scene object lives to the end of the function, so present() still runs inside it.
        const gr::Context::RenderScene scene(context.ptr());
        // The normal and the wide panel are drawn on one context, so state and clip go back to
        // their defaults before the clear.
        context->setRenderState2D(gr::RenderState2D());
        context->setClipRect(gr::RenderState2D().clipRect);
        context->clear(0xFFFF00FFu, true, false, false);
        root.BaseDraw(context.ptr(), root.GetFrame());
        context->present();
    }

    // The pixel at (x, y) of the screen, y counted from the top as the views count it.
    Rgba at(int x, int y) const { return gl.pixel(x, Height - 1 - y); }

    test::GlesContext gl{Width, Height};
    lang::Ptr<gr::Context> context;

private:
    UI::GameViewEnvironment m_environment;
    lang::String m_previousProfile;
};

bool near(const Rgba& pixel, const Rgba& expected)
{
    for (int i = 0; i < 3; ++i)
    {
        // One step of rounding per channel is allowed; alpha, the fourth value, is not compared.
        if (std::abs(int(pixel[i]) - int(expected[i])) > 1)
        {
            return false;
        }
    }
    return true;
}

TEST_P(DialogBackgroundDrawingTest, ThePiecesJoinWithoutASeeThroughBandOrASidewaysStep)
{
    const float scale = GetParam().scale;
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE(wide ? "wide" : "normal");
        UI::View root;
        root.Init(UIRect{0.0f, 0.0f, float(Width), float(Height)});
        UI::DialogBackground background;
        background.SetWide(wide);
        // The height is given before Init and ends in .6 so that it is not whole: 141.6 at scale
        // 0.46875, 300.6 at scale 1.
        background.SetSize({0.0f, std::round(300.0f * scale) + 0.6f});
        background.Init(uitest::settings(panel(wide)).get());
        root.AddSubview(background);
        background.SetPosition({20.4f, 10.4f});
        draw(root);
        // The background is a local declared after root and is destroyed before it, so it is taken
        // out of its parent first.
        root.ClearSubviews();

        // 20.4 and 10.4 rounded up: the first column and row that lie wholly inside the placed
        // panel.
        const int left = 21;
        const int top = 11;
        const int width = static_cast<int>(background.GetSize().width);
        const int topHeight = static_cast<int>(background.GetTop().GetSize().height);
        const int middleHeight = static_cast<int>(background.GetMiddle().GetSize().height);
        const int bottomHeight = static_cast<int>(background.GetBottom().GetSize().height);
        ASSERT_GT(width, 0);
        ASSERT_GT(middleHeight, topHeight) << "the middle is stretched to several times its art";
        EXPECT_EQ(at(left - 1, top + topHeight), Magenta) << "the panel starts where it is placed";

        // From below the top piece's corners to above the bottom piece's the straight sides run through
        // both joints: every row the same at the borders, and the fill unmixed with the magenta.
        const int border = static_cast<int>(std::ceil(16.0f * scale));
        // With a top piece 40 high the first row would be 11 + 40 * 5 / 8 = 36. The last row
        // reaches 3/8 into the bottom piece, so both joints lie between the two.
        const int first = top + topHeight * 5 / 8;
        const int last = top + topHeight + middleHeight + bottomHeight * 3 / 8;
        // Collects the outer columns from both sides, paired left and right, so one vector
        // comparison covers both borders of a row.
        const auto edges = [&](int y)
        {
            std::vector<Rgba> pixels;
            for (int x = 0; x < border; ++x)
            {
                pixels.push_back(at(left + x, y));
                pixels.push_back(at(left + width - 1 - x, y));
            }
            return pixels;
        };
        const std::vector<Rgba> reference = edges(first);
        int stepped = 0;
        int seeThrough = 0;
        for (int y = first; y <= last; ++y)
        {
            // The counter rises only on a bad row and only the first such row is described here,
            // so a long seam does not flood the log; the totals are checked after the loop.
            if (edges(y) != reference && stepped++ == 0)
            {
                ADD_FAILURE() << "the border steps at row " << y;
            }
            const Rgba fill = at(left + width / 2, y);
            if (!near(fill, Fill) && seeThrough++ == 0)
            {
                ADD_FAILURE() << "row " << y << " is " << int(fill[0]) << ", " << int(fill[1]) << ", "
                              << int(fill[2]);
            }
        }
        EXPECT_EQ(stepped, 0);
        EXPECT_EQ(seeThrough, 0);
    }
}

// The generated names, such as At480X320, may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, DialogBackgroundDrawingTest,
                         testing::Values(Profile{"480X320", 0.46875f}, Profile{"800X480", 0.70901f},
                                         Profile{"1024X768", 1.0f}, Profile{"2048X1536", 2.0f}),
                         [](const testing::TestParamInfo<Profile>& info)
                         { return "At" + std::string(info.param.name); });

} // namespace
