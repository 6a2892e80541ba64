// A frame of 1,000 8 x 8 sprites of one image drawn through gr::Image::draw and the 2D batcher, beside the
// same quads drawn straight from prepared client arrays with one glDrawArrays; both frames end with
// glFinish.
#include "EglSurface.h"
#include "gr/EGL_Context.h"
#include "gr/EGL_State.h"
#include "gr/EGL_Texture.h"
#include "gr/Image.h"
#include "lang/Ptr.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

const int WIDTH = 480;
const int HEIGHT = 320;
const int SPRITES = 1000;
const int SIDE = 8;

// The sprite's place: a 40 x 25 grid of 12-pixel cells.
float spriteX(int i)
{
    return static_cast<float>(i % 40 * 12);
}

float spriteY(int i)
{
    return static_cast<float>(i / 40 * 12);
}

// The GL context, the engine's context and the sprite sheet, made once for every benchmark.
struct Scene
{
    host::EglSurface surface;
    lang::Ptr<gr::Context> context;
    lang::Ptr<gr::Image> image;

    Scene()
    {
        if (!surface.create(WIDTH, HEIGHT))
        {
            std::fprintf(stderr, "no GL context: %s\n", surface.error().c_str());
            std::exit(1);
        }
        context = gr::EGL_createContext(WIDTH, HEIGHT, gr::Context::ORIENTATION_0);
        image = context->createImage(SIDE, SIDE, 0, gr::SurfaceFormat::SURFACE_A8R8G8B8, nullptr);
        std::vector<unsigned char> pixels(SIDE * SIDE * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            pixels[i] = static_cast<unsigned char>(i * 37);
        }
        image->blt(0, 0, pixels.data(), SIDE * 4, 0, SIDE, SIDE, image->format(), nullptr, gr::SurfaceFormat());
    }
};

Scene& scene()
{
    static Scene instance;
    return instance;
}

void BM_ImageDraw(benchmark::State& state)
{
    Scene& s = scene();
    gr::Image& image = *s.image;
    const unsigned int drawsBefore = s.context->statistics().primitivesDrawn;
    for (auto _ : state)
    {
        for (int i = 0; i < SPRITES; ++i)
        {
            image.draw(s.context.ptr(), spriteX(i), spriteY(i), 0, 0, SIDE, SIDE, SIDE, SIDE);
        }
        s.context->present();
        glFinish();
    }
    state.counters["drawCallsPerFrame"] =
        static_cast<double>(s.context->statistics().primitivesDrawn - drawsBefore) /
        static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(BM_ImageDraw)->Unit(benchmark::kMillisecond);

// The same quads in clip space, prepared once, with the state of "sprite-alpha" set once.
void BM_DirectGl(benchmark::State& state)
{
    Scene& s = scene();
    std::vector<float> positions;
    std::vector<float> texCoords;
    const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < SPRITES; ++i)
    {
        for (const auto& corner : corners)
        {
            positions.push_back((spriteX(i) + corner[0] * SIDE) * 2.0f / WIDTH - 1.0f);
            positions.push_back((spriteY(i) + corner[1] * SIDE) * -2.0f / HEIGHT + 1.0f);
            positions.push_back(0.001f);
            texCoords.push_back(corner[0]);
            texCoords.push_back(corner[1]);
        }
    }
    glViewport(0, 0, WIDTH, HEIGHT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<const gr::EGL_Texture*>(s.image->getTexture())->textureName());
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    for (auto _ : state)
    {
        glDrawArrays(GL_TRIANGLES, 0, SPRITES * 6);
        glFinish();
    }
    // GL changed behind the engine's cache, as the game's world drawing does.
    EGL_State::sm_current = EGL_State::sm_defaults;
    state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(BM_DirectGl)->Unit(benchmark::kMillisecond);

} // namespace
