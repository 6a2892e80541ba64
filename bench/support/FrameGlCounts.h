#pragma once

#include <functional>

namespace bench
{

// What one frame sends to the GL: its draw calls, quads drawn as indexed triangles, and its texture binds
// and unbinds (binds of texture 0).
struct FrameGlCounts
{
    int draws = 0;
    int quads = 0;
    int binds = 0;
    int unbinds = 0;

    // Runs the frame with a table of GL entry points in place that counts as it forwards every call, then
    // puts the table in use before back.
    static FrameGlCounts of(const std::function<void()>& frame);
};

} // namespace bench
