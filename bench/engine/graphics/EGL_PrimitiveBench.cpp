// A frame of 1,000 small primitives drawn through shader passes of the OpenGL ES context, beside the
// same vertices drawn with direct GL calls and the state set once; both frames end with glFinish.
#include "EglSurface.h"
#include "gr/EGL_Context.h"
#include "gr/EGL_Primitive.h"
#include "gr/Shader.h"
#include "lang/Array.h"
#include "lang/Ptr.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>

namespace
{

// Both benchmarks draw the same primitives from one Scene, which is built on the first call of
// scene() and kept until the process ends. One takes each primitive through the begin, pass and
// end calls of its shader; the other fetches the vertex pointers of the same primitive and hands
// them to GL itself. They share one GL context, so state set by one is still there for the other
// unless it is changed back.
const int SURFACE = 256;
const int PRIMITIVES = 1000;
const int VERTICES = 6;

// The GL context, the engine's context and the primitives, made once for every benchmark.
struct Scene
{
    // Declared first so that it is destroyed last: members go in reverse order, and the references
    // to the primitives, shader and context are dropped while the surface still exists.
    host::EglSurface surface;
    lang::Ptr<gr::Context> context;
    lang::Ptr<gr::Shader> shader;
    lang::Array<lang::Ptr<gr::Primitive>> primitives;

    Scene()
    {
        // Has to succeed before the engine's context is made on top of it. Neither benchmark can
        // run without GL, so failure ends the whole process.
        if (!surface.create(SURFACE, SURFACE))
        {
            std::fprintf(stderr, "no GL context: %s\n", surface.error().c_str());
            std::exit(1);
        }
        context = gr::EGL_createContext(SURFACE, SURFACE, gr::Context::ORIENTATION_0);
        context->setOrthographicProjection();
        shader = context->createShader("sprite-alphaplain", 0);
        gr::VertexFormat format;
        format.addPosition(gr::VertexFormat::DF_V3_32).addDiffuse(gr::VertexFormat::DF_V4_8);
        for (int i = 0; i < PRIMITIVES; ++i)
        {
            // A 4 x 4 pixel quad somewhere on a 32 x 32 grid.
            const float x = -1.0f + (i % 32) / 16.0f;
            const float y = -1.0f + (i / 32 % 32) / 16.0f;
            // Four pixels of 256 on an axis 2 units long, 0.03125. Grid cells are 1/16 = 0.0625
            // apart, twice that, so neighbouring quads do not overlap.
            const float d = 4.0f / SURFACE * 2.0f;
            // Two triangles that share the diagonal from (x, y) to (x + d, y + d), with the shared
            // corners repeated.
            const float positions[VERTICES * 3] = {x, y, 0, x + d, y,     0, x + d, y + d, 0,
                                                   x, y, 0, x + d, y + d, 0, x,     y + d, 0};
            float colours[VERTICES * 4];
            for (int v = 0; v < VERTICES; ++v)
            {
                // The source colours are floats on a scale of 0 to 255, passed as DF_V4_32,
                // although the primitive's layout declares DF_V4_8. BM_DirectGl later reads them
                // as unsigned bytes.
                colours[v * 4 + 0] = static_cast<float>(i % 256);
                colours[v * 4 + 1] = 128.0f;
                colours[v * 4 + 2] = 255.0f;
                colours[v * 4 + 3] = 192.0f;
            }
            const lang::Ptr<gr::Primitive> primitive = context->createPrimitive(
                gr::Primitive::PRIM_TRI, format, VERTICES, 0, gr::Context::USAGE_DYNAMIC);
            primitive->setVertexData(gr::VertexFormat::DT_POSITION, 0, positions, gr::VertexFormat::DF_V3_32,
                                     VERTICES);
            primitive->setVertexData(gr::VertexFormat::DT_DIFFUSE, 0, colours, gr::VertexFormat::DF_V4_32,
                                     VERTICES);
            primitive->setShader(shader.ptr());
            primitives.add(primitive);
        }
    }
};

Scene& scene()
{
    static Scene instance;
    return instance;
}

void BM_ShaderPasses(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
    {
        for (const lang::Ptr<gr::Primitive>& primitive : s.primitives)
        {
            gr::Shader& shader = *primitive->shader();
            // begin gives the number of passes, and the whole sequence is repeated for each
            // primitive even though they share one shader, so its cost per primitive is part of
            // the result.
            const int passes = shader.begin();
            for (int pass = 0; pass < passes; ++pass)
            {
                shader.beginPass(pass);
                primitive->render();
                shader.endPass();
            }
            shader.end();
        }
        // Waits until GL has completed the frame; without it the loop could time little more than
        // submitting the commands.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * PRIMITIVES);
}
BENCHMARK(BM_ShaderPasses)->Unit(benchmark::kMillisecond);

// The same drawing with the state of "sprite-alphaplain" set once, straight through GL.
void BM_DirectGl(benchmark::State& state)
{
    Scene& s = scene();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (auto _ : state)
    {
        for (const lang::Ptr<gr::Primitive>& primitive : s.primitives)
        {
            unsigned char* positions = nullptr;
            unsigned char* colours = nullptr;
            int positionPitch = 0;
            int colourPitch = 0;
            primitive->getVertexDataPtr(gr::VertexFormat::DT_POSITION, &positions, &positionPitch);
            primitive->getVertexDataPtr(gr::VertexFormat::DT_DIFFUSE, &colours, &colourPitch);
            // The pitch serves as the stride, so the loop does not depend on how positions and
            // colours are laid out in memory. Both pointers must be set before glDrawArrays, which
            // reads through them.
            glVertexPointer(3, GL_FLOAT, positionPitch, positions);
            glColorPointer(4, GL_UNSIGNED_BYTE, colourPitch, colours);
            glDrawArrays(GL_TRIANGLES, 0, VERTICES);
        }
        glFinish();
    }
    // Enabled arrays are state of the shared context; left on, a later draw could read through
    // pointers meant for this loop.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    state.SetItemsProcessed(state.iterations() * PRIMITIVES);
}
BENCHMARK(BM_DirectGl)->Unit(benchmark::kMillisecond);

} // namespace
