/*
 * Draws small view trees through a real GL context and compares single pixels, to check alpha,
 * clipping, visibility, rotation and scale as they arrive on the screen. A test adds its views to
 * root, calls draw() once and then reads points with at(). The points lie just inside and just
 * outside the expected shapes, so a shift of an edge shows as a wrong colour.
 */
#include "ui/widgets/View.h"

#include "gr/EGL_Context.h"
#include "lang/Ptr.h"
#include "support/GlesContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

const int Width = 100;
const int Height = 80;

// Views drawn on the real GLES 1.1 context over a black screen, read back pixel by pixel.
class ViewDrawingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here ends SetUp and keeps the test body from running, so nothing is drawn
        // without a working GL context.
        ASSERT_TRUE(gl.ok()) << gl.error();
        context = gr::EGL_createContext(Width, Height, gr::Context::ORIENTATION_0);
        root.Init(UIRect{0.0f, 0.0f, float(Width), float(Height)});
    }

    void TearDown() override
    {
        root.ClearSubviews();
        // Releases the drawing context while the GL context beneath it still exists.
        context = nullptr;
    }

    void draw()
    {
        const gr::Context::RenderScene scene(context.ptr());
        // State and clip go back to their defaults before the clear, so that the whole screen
        // turns black whatever was set before.
        context->setRenderState2D(gr::RenderState2D());
        context->setClipRect(gr::RenderState2D().clipRect);
        context->clear(0xFF000000u, true, false, false);
        root.BaseDraw(context.ptr(), root.GetFrame());
        context->present();
    }

    // The pixel at (x, y) of the screen, y counted from the top as the views count it.
    test::GlesContext::Rgba at(int x, int y) const { return gl.pixel(x, Height - 1 - y); }

    test::GlesContext gl{Width, Height};
    lang::Ptr<gr::Context> context;
    UI::View root;
};

using Rgba = test::GlesContext::Rgba;

// Compares red, green and blue with a tolerance of 2 for rounding in the blending; the alpha value
// is not looked at.
bool near(const Rgba& pixel, const Rgba& expected)
{
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(int(pixel[i]) - int(expected[i])) > 2)
        {
            return false;
        }
    }
    return true;
}

const Rgba Black = {0, 0, 0, 255};

TEST_F(ViewDrawingTest, ABackgroundsAlphaIsScaledByTheViewsAlpha)
{
    UI::View view;
    view.Init(UIRect{10.0f, 10.0f, 20.0f, 20.0f});
    // Alpha 0x80 is 128, halved by the view to 64; full red at that strength over black leaves a
    // red of 64.
    view.SetBackgroundColor(0x80FF0000u);
    view.SetAlpha(0.5f);
    root.AddSubview(view);
    draw();
    EXPECT_TRUE(near(at(20, 20), {64, 0, 0, 255})) << int(at(20, 20)[0]);
    EXPECT_TRUE(near(at(9, 20), Black));
    EXPECT_TRUE(near(at(30, 20), Black)) << "the frame ends before x 30";
}

TEST_F(ViewDrawingTest, AClippingViewCutsItsSubviewsAndHiddenOrFlatOnesAreNotDrawn)
{
    UI::View clip;
    UI::View child;
    UI::View hidden;
    UI::View flat;
    clip.Init(UIRect{20.0f, 20.0f, 20.0f, 20.0f});
    clip.SetClipSubviews(true);
    // On the screen the child spans 30 to 70, but its parent ends at 40. Point 35 is therefore
    // green, and 45 lies in the child yet outside the clip.
    child.Init(UIRect{10.0f, 10.0f, 40.0f, 40.0f});
    child.SetBackgroundColor(0xFF00FF00u);
    hidden.Init(UIRect{60.0f, 0.0f, 30.0f, 30.0f});
    hidden.SetBackgroundColor(0xFFFFFFFFu);
    hidden.SetVisible(false);
    flat.Init(UIRect{60.0f, 40.0f, 30.0f, 30.0f});
    flat.SetBackgroundColor(0xFFFFFFFFu);
    flat.SetScale(0.0f);
    root.AddSubview(clip);
    clip.AddSubview(child);
    root.AddSubview(hidden);
    root.AddSubview(flat);
    draw();
    EXPECT_TRUE(near(at(35, 35), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(45, 45), Black)) << "outside the clipping view";
    EXPECT_TRUE(near(at(75, 15), Black));
    EXPECT_TRUE(near(at(75, 55), Black));
}

TEST_F(ViewDrawingTest, RotationAndScaleTurnAboutThePivot)
{
    UI::View bar;
    UI::View grown;
    bar.Init(UIRect{40.0f, 40.0f, 20.0f, 4.0f});
    bar.SetPivot({10.0f, 2.0f});
    bar.SetAngle(1.5707964f);
    bar.SetBackgroundColor(0xFF0000FFu);
    grown.Init(UIRect{10.0f, 50.0f, 10.0f, 10.0f});
    grown.SetScale(2.0f);
    grown.SetBackgroundColor(0xFFFFFF00u);
    root.AddSubview(bar);
    root.AddSubview(grown);
    draw();
    // Standing upright about its centre (50, 42): x 48 to 52, y 32 to 52.
    EXPECT_TRUE(near(at(50, 34), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(50, 50), {0, 0, 255, 255}));
    // This point and the next lie within the bar as it was before the turn, so black here proves
    // that it did not stay flat.
    EXPECT_TRUE(near(at(42, 42), Black));
    EXPECT_TRUE(near(at(58, 42), Black));
    // Twice its size from its corner: x 10 to 30, y 50 to 70.
    EXPECT_TRUE(near(at(28, 68), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(31, 60), Black));
}

} // namespace
