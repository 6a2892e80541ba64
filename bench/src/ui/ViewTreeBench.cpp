// A frame of a 300-view tree whose views all draw a background, updated and drawn through the views'
// own drawing walk, beside the same 300 rectangles filled straight on the context; both frames end
// with present and glFinish.
#include "EglSurface.h"
#include "gr/EGL_Context.h"
#include "lang/Ptr.h"
#include "ui/widgets/View.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

const int WIDTH = 1024;
const int HEIGHT = 768;
// Thirty panels of nine views each, under a root without background: 300 backgrounds.
const int PANELS = 30;
const int PER_PANEL = 9;

struct Scene
{
    host::EglSurface surface;
    lang::Ptr<gr::Context> context;
    UI::View root;
    std::vector<std::unique_ptr<UI::View>> views;
    // The screen rectangle and colour of every background, in drawing order.
    struct Fill
    {
        int x, y, width, height;
        unsigned int color;
    };
    std::vector<Fill> fills;

    Scene()
    {
        if (!surface.create(WIDTH, HEIGHT))
        {
            std::fprintf(stderr, "no GL context: %s\n", surface.error().c_str());
            std::exit(1);
        }
        context = gr::EGL_createContext(WIDTH, HEIGHT, gr::Context::ORIENTATION_0);
        root.Init(UIRect{0.0f, 0.0f, float(WIDTH), float(HEIGHT)});
        for (int p = 0; p < PANELS; ++p)
        {
            auto panel = std::make_unique<UI::View>();
            const int px = (p % 6) * 170;
            const int py = (p / 6) * 150;
            panel->Init(UIRect{float(px), float(py), 160.0f, 140.0f});
            const unsigned int panelColor = 0xC0000000u | static_cast<unsigned int>(p * 0x050A0F);
            panel->SetBackgroundColor(panelColor);
            fills.push_back({px, py, 160, 140, panelColor});
            for (int c = 0; c < PER_PANEL; ++c)
            {
                auto child = std::make_unique<UI::View>();
                const int cx = (c % 3) * 50 + 5;
                const int cy = (c / 3) * 45 + 5;
                child->Init(UIRect{float(cx), float(cy), 45.0f, 40.0f});
                const unsigned int childColor = 0x80FF0000u | static_cast<unsigned int>(c * 0x1C1C);
                child->SetBackgroundColor(childColor);
                fills.push_back({px + cx, py + cy, 45, 40, childColor});
                panel->AddSubview(*child);
                views.push_back(std::move(child));
            }
            root.AddSubview(*panel);
            views.push_back(std::move(panel));
        }
    }
};

Scene& scene()
{
    static Scene instance;
    return instance;
}

void BM_ViewTreeUpdateAndDraw(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
    {
        s.root.Update(1.0f / 60.0f);
        s.root.BaseDraw(s.context.ptr(), s.root.GetFrame());
        s.context->present();
        glFinish();
    }
    state.counters["views"] = static_cast<double>(s.fills.size());
}
BENCHMARK(BM_ViewTreeUpdateAndDraw)->Unit(benchmark::kMicrosecond);

void BM_SameRectanglesFilledStraight(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
    {
        // The state the views give their backgrounds: their translation and no alpha factor.
        gr::RenderState2D& render = s.context->getRenderState2D();
        render = gr::RenderState2D();
        render.clipRect = gr::Rect(-10000, -10000, 10000, 10000);
        render.alphaFactor = 0.0f;
        for (const Scene::Fill& fill : s.fills)
        {
            render.translation = math::float2(float(fill.x), float(fill.y));
            s.context->fillRect2D(fill.color, 0, 0, fill.width, fill.height);
        }
        s.context->present();
        glFinish();
    }
}
BENCHMARK(BM_SameRectanglesFilledStraight)->Unit(benchmark::kMicrosecond);

} // namespace
