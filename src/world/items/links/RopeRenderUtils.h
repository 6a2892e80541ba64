#pragma once

#include "world/base/math/Rect.h"
#include "world/base/math/Vec2.h"

class b2Body;

namespace zq
{

// Turns the link positions of a rope into a textured strip of quads for the world renderer; a cut
// segment leaves a gap.
class RopeRenderUtils
{
public:
    struct Vertex
    {
        // Metres.
        float x;
        float y;
        float u;
        float v;
    };

    // The chain order of the bodies, bodyCount - 1 entries.
    static void CalculateBodyIndices(int* out, int bodyCount);
    // Two triangles per joined neighbour pair; the vertex base advances for every pair, joined or not.
    // Returns the number of indices written.
    static int AddIndices(unsigned short* out, const b2Body* const* bodies, const int* order, int bodyCount);
    // One normal per point; a segment too short to have a direction gets (0, 1).
    static void CalculateNormals(int count, const Vec2* points, Vec2* normals);
    // Four vertices per segment, halfWidth either side of the points.
    static void AddVertices(const Vec2* points, const Vec2* normals, int count, float halfWidth,
                            const Rect& uv, Vertex* out);
};

} // namespace zq
