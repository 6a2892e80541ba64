// A batch of 1,000 quads of mixed placements emitted and drawn through the sprite batcher, beside the
// same vertices prebuilt, copied into the batch and drawn; both end with glFinish and count per quad.
#include "EglSurface.h"
#include "gr/GLFunctions.h"
#include "play/render/GraphicsDevice.h"
#include "play/render/SpriteRenderer.h"
#include "world/records/CountedArrayStorage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

const int SURFACE = 256;
// The batch has room for exactly this many quads at four vertices and six indices each, 4000 and
// 6000 in all.
const int QUADS = 1000;

using Vertices = zq::CountedArrayStorage<zq::SpriteVertex, QUADS * 4>;
using Indices = zq::CountedArrayStorage<unsigned short, QUADS * 6>;

// The GL context, a 64 x 64 sheet of eight frames and the batch, made once for every benchmark.
struct Scene
{
    // Declared first and so destroyed last, after the objects that were made on its context.
    host::EglSurface surface;
    std::unique_ptr<zq::SpritePage> page = std::make_unique<zq::SpritePage>();
    // Stays empty until the constructor has created the context.
    std::unique_ptr<zq::GraphicsDevice> device;
    std::unique_ptr<Vertices> vertices = std::make_unique<Vertices>();
    std::unique_ptr<Indices> indices = std::make_unique<Indices>();

    Scene()
    {
        if (!surface.create(SURFACE, SURFACE))
        {
            std::fprintf(stderr, "no GL context: %s\n", surface.error().c_str());
            std::exit(1);
        }
        device = std::make_unique<zq::GraphicsDevice>();
        page->texture.CreateBlank(64, 64, zq::TextureFormat::RGBA8888, false);
        for (int i = 0; i < 8; ++i)
        {
            const float x = static_cast<float>(i * 8);
            // The frames stand side by side, 8 wide and 16 high: frame 3 covers x from 24 to 32,
            // and frame 7 ends at 64, the edge of the sheet.
            page->frames.elements[i] = zq::Frame{zq::Rect{16.0f, 0.0f, x, x + 8.0f}};
        }
        // The elements were written directly, so the count has to be set by hand.
        page->frames.count = 8;
        const gr::GLFunctions& gl = gr::GLFunctions::load();
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadIdentity();
        // One unit is one pixel of the surface. The projection is set only here and holds for both
        // benchmarks.
        gl.glOrthof(0.0f, SURFACE, 0.0f, SURFACE, -1.0f, 1.0f);
    }

    // A quarter each centred, scaled with snap, anchored with scale and rotated with mirror.
    void Emit()
    {
        // The batch must be empty at this point, since the loop fills its whole capacity.
        // EmitAndDraw relies on the draw before to have left it so.
        for (int i = 0; i < QUADS; ++i)
        {
            const int frame = i % 8;
            // Lays the quads on a grid of 32 columns, 8 units apart: quad 100 falls in column 4 of
            // row 3, at (32, 24). The last, 999, is in row 31 at y = 248, so all positions lie
            // within the surface of 256.
            const zq::Vec2 position{static_cast<float>(i % 32 * 8), static_cast<float>(i / 32 % 32 * 8)};
            // As the frame also follows from i, each placement meets just two frames; the centred
            // one gets 0 and 4.
            switch (i % 4)
            {
            case 0:
                zq::SpriteRenderer::AddQuadCenteredAt(*vertices, *indices, frame, position, *page, 0.5f);
                break;
            case 1:
                zq::SpriteRenderer::AddQuadCenteredAtWithScale(*vertices, *indices, frame, position,
                                                               zq::Vec2{1.5f, 0.5f}, *page, 0.5f, true);
                break;
            case 2:
                zq::SpriteRenderer::AddQuadWithAnchorPointWithScale(*vertices, *indices, frame,
                                                                    zq::Vec2{2.0f, 4.0f}, position,
                                                                    zq::Vec2{0.5f, 0.5f}, *page, 1.0f);
                break;
            default:
                // Each rotated quad has an angle of its own, from 0.03 for quad 3 to 9.99 for quad
                // 999.
                zq::SpriteRenderer::AddQuadWithAnchorPointWithRotationAndMirror(
                    *vertices, *indices, frame, zq::Vec2{4.0f, 8.0f}, position, static_cast<float>(i) * 0.01f,
                    zq::Vec2{0.5f, 0.5f}, true, *page, 1.0f);
                break;
            }
        }
    }

    void Draw()
    {
        zq::SpriteRenderer::Render(*vertices, *indices, page->texture, zq::BlendingType::PremultipliedAlpha,
                                   *device);
        // Waits until the drawing is done, so that the time covers the work itself and not merely
        // the handing over of commands.
        gr::GLFunctions::load().glFinish();
    }
};

// The scene is built on the first call, which both benchmarks make ahead of their timed loops.
// They share its batch, so what one leaves there the other finds.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void EmitAndDraw(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.Emit();
        scene.Draw();
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}

// Lets the batcher emit the quads once, keeps copies of the result and times only copying and
// drawing. The gap to EmitAndDraw is then the cost of working out the quads.
void CopyPrebuiltAndDraw(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.Emit();
    const std::vector<zq::SpriteVertex> vertices(scene.vertices->elements,
                                                 scene.vertices->elements + scene.vertices->count);
    const std::vector<unsigned short> indices(scene.indices->elements,
                                              scene.indices->elements + scene.indices->count);
    // The emitted quads were never drawn, so the batch is emptied by hand.
    scene.vertices->count = 0;
    scene.indices->count = 0;
    for (auto _ : state)
    {
        std::memcpy(scene.vertices->elements, vertices.data(), vertices.size() * sizeof(zq::SpriteVertex));
        std::memcpy(scene.indices->elements, indices.data(), indices.size() * sizeof(unsigned short));
        // memcpy fills the elements but leaves the counts alone, and the draw takes its size from
        // them, so they are set on each pass before it.
        scene.vertices->count = static_cast<int>(vertices.size());
        scene.indices->count = static_cast<int>(indices.size());
        scene.Draw();
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}

BENCHMARK(EmitAndDraw);
BENCHMARK(CopyPrebuiltAndDraw);

} // namespace
