// A 1,000-character string drawn through the bitmap font beside the same 1,000 glyph quads drawn
// straight through the font image's draw operation, on the host's off-screen GL context: each frame with
// the batch drawn (present) and glFinish, and each frame's draw calls alone, the batch drawn off the clock.
#include "EglSurface.h"
#include "JniRecords.h"
#include "common/HostRenderer.h"
#include "common/PngFile.h"
#include "game/BitmapFont.h"
#include "gr/EGL_Context.h"
#include "gr/RenderState2D.h"
#include "lang/ByteTempBuffer.h"
#include "lang/Ptr.h"
#include "support/FontFile.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

const int WIDTH = 4096;
const int HEIGHT = 32;
const int CHARACTERS = 1000;

// One glyph quad as the font hands it to the image.
struct Quad
{
    float x;
    float y;
    float w;
    float h;
    const math::float2* texCoords;
};

// The GL context, the host serving a font of the 26 capital letters (3 to 5 pixels wide, so that the
// whole line stays on the surface), the string and the quads it draws, made once for every benchmark.
struct Scene
{
    host::EglSurface surface;
    std::string folder;
    std::unique_ptr<tools::HostRenderer> renderer;
    lang::Ptr<gr::Context> context;
    lang::Ptr<game::BitmapFont> font;
    lang::String text;
    std::vector<Quad> quads;

    Scene()
    {
        if (!surface.create(WIDTH, HEIGHT))
        {
            std::fprintf(stderr, "no GL context: %s\n", surface.error().c_str());
            std::exit(1);
        }
        folder = (std::filesystem::temp_directory_path() / "lu4m-font-bench").string();
        std::filesystem::create_directories(folder);
        std::vector<unsigned char> pixels(128 * 16 * 4, 255);
        tools::PngFile::write(folder + "/font.png", 128, 16, pixels.data());
        std::string alphabet;
        for (int letter = 0; letter < 26; ++letter)
        {
            alphabet += static_cast<char>('A' + letter);
        }
        bench::writeFontFile(folder + "/font.dat", "font.png", alphabet, 5, [](int i) { return 3 + i % 3; }, 0);

        renderer = std::make_unique<tools::HostRenderer>(folder, folder);
        s_env = renderer->env();
        s_activityObject = renderer->object();
        context = gr::EGL_createContext(WIDTH, HEIGHT, gr::Context::ORIENTATION_0);
        context->setRenderState2D(gr::RenderState2D());
        font = new game::BitmapFont(context.ptr(), "font.dat");

        std::string letters;
        for (int i = 0; i < CHARACTERS; ++i)
        {
            letters += static_cast<char>('A' + (i * 7) % 26);
        }
        text = letters.c_str();
        // The quads the font draws for the text at (0, 12) on the baseline, found as it finds them.
        float x = 0.0f;
        for (char letter : letters)
        {
            char name[8];
            std::snprintf(name, sizeof name, "%u", static_cast<unsigned int>(letter));
            const game::Sprite* const glyph = font->getSheet()->getSprite(name);
            quads.push_back({x, 0.0f, static_cast<float>(glyph->getWidth()), 16.0f, glyph->getTexCoords()});
            x += static_cast<float>(glyph->getWidth());
        }
    }

    ~Scene()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Scene& scene()
{
    static Scene instance;
    return instance;
}

// One frame of the string through the font, or of its quads through the image; with the flush timed
// or not.
void drawString(Scene& s)
{
    s.font->drawString(s.context.ptr(), s.text, 0.0f, 12.0f, {game::Anchor::BASELINE, game::Anchor::LEFT});
}

void drawQuads(Scene& s)
{
    gr::Image* const image = s.font->getSheet()->getImage();
    for (const Quad& quad : s.quads)
    {
        image->draw(s.context.ptr(), quad.x, quad.y, quad.w, quad.h, quad.texCoords);
    }
}

void flush(Scene& s)
{
    s.context->present();
    glFinish();
}

template <void (*Draw)(Scene&)> void frame(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
    {
        Draw(s);
        flush(s);
    }
    state.SetItemsProcessed(state.iterations() * CHARACTERS);
}

template <void (*Draw)(Scene&)> void drawCalls(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
    {
        Draw(s);
        state.PauseTiming();
        flush(s);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CHARACTERS);
}

void BM_BitmapFontDrawString(benchmark::State& state)
{
    frame<drawString>(state);
}
BENCHMARK(BM_BitmapFontDrawString)->Unit(benchmark::kMicrosecond);

void BM_ImageDrawQuads(benchmark::State& state)
{
    frame<drawQuads>(state);
}
BENCHMARK(BM_ImageDrawQuads)->Unit(benchmark::kMicrosecond);

void BM_BitmapFontDrawStringCalls(benchmark::State& state)
{
    drawCalls<drawString>(state);
}
BENCHMARK(BM_BitmapFontDrawStringCalls)->Unit(benchmark::kMicrosecond);

void BM_ImageDrawQuadsCalls(benchmark::State& state)
{
    drawCalls<drawQuads>(state);
}
BENCHMARK(BM_ImageDrawQuadsCalls)->Unit(benchmark::kMicrosecond);

} // namespace
