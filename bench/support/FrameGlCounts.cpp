/*
 * Counts GL calls by installing a function table in which three entries count and then forward to
 * the real functions. GL entry points are plain function pointers that carry no context, so the
 * counters and the saved table are shared by the whole file, and calls of FrameGlCounts::of must
 * not nest or overlap.
 */
#include "support/FrameGlCounts.h"

#include "gr/GLFunctions.h"

namespace bench
{

namespace
{

FrameGlCounts s_counts;
gr::GLFunctions s_real;

void CountingDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    ++s_counts.draws;
    // Two triangles take six indices, so a count of 12 adds 2 quads.
    s_counts.quads += count / 6;
    s_real.glDrawElements(mode, count, type, indices);
}

void CountingDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    ++s_counts.draws;
    s_real.glDrawArrays(mode, first, count);
}

void CountingBindTexture(GLenum target, GLuint name)
{
    ++(name != 0 ? s_counts.binds : s_counts.unbinds);
    s_real.glBindTexture(target, name);
}

} // namespace

FrameGlCounts FrameGlCounts::of(const std::function<void()>& frame)
{
    s_real = gr::GLFunctions::load();
    // Starts as a copy, so entries not replaced below go straight to the GL.
    gr::GLFunctions counting = s_real;
    counting.glDrawElements = &CountingDrawElements;
    counting.glDrawArrays = &CountingDrawArrays;
    counting.glBindTexture = &CountingBindTexture;
    gr::GLFunctions::install(counting);
    s_counts = FrameGlCounts();
    frame();
    gr::GLFunctions::install(s_real);
    return s_counts;
}

} // namespace bench
