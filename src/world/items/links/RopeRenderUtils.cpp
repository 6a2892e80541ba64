/*
 * Turns a rope into vertices and indices for a strip of quads, one for each pair of neighbours in
 * the chain. The bodies are not stored in chain order, so that order is worked out first;
 * AddIndices uses it to test each pair for a joint, and the points for normals and vertices must
 * follow it too. Pair i owns vertices 4i to 4i + 3, a layout that AddIndices and AddVertices must
 * share.
 */
#include "world/items/links/RopeRenderUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/links/RopeUtils.h"

#include <cmath>

namespace zq
{

void RopeRenderUtils::CalculateBodyIndices(int* out, int bodyCount)
{
    // The handle body is not part of the chain, so five bodies give four entries.
    const int chainCount = bodyCount - 1;
    for (int i = 0; i < chainCount; ++i)
    {
        out[i] = RopeUtils::GetChainBody(i, chainCount);
    }
}

int RopeRenderUtils::AddIndices(unsigned short* out, const b2Body* const* bodies, const int* order,
                                int bodyCount)
{
    int written = 0;
    unsigned short base = 0;
    // The base moves on in the loop header, so a cut pair still uses up its four vertices and
    // later quads keep their numbers.
    for (int i = 0; i + 2 < bodyCount; ++i, base = static_cast<unsigned short>(base + 4))
    {
        if (RopeUtils::FindLinkJoint(*bodies[order[i]], *bodies[order[i + 1]]) == nullptr)
        {
            continue;
        }
        const unsigned short quad[] = {base,
                                       static_cast<unsigned short>(base + 1),
                                       static_cast<unsigned short>(base + 2),
                                       static_cast<unsigned short>(base + 2),
                                       static_cast<unsigned short>(base + 3),
                                       base};
        for (const unsigned short index : quad)
        {
            out[written++] = index;
        }
    }
    return written;
}

void RopeRenderUtils::CalculateNormals(int count, const Vec2* points, Vec2* normals)
{
    for (int i = 0; i + 1 < count; ++i)
    {
        const Vec2 d = {points[i + 1].x - points[i].x, points[i + 1].y - points[i].y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // The segment's direction turned by 90 degrees: d = (3, 4) has length 5 and gives (-0.8,
        // 0.6).
        normals[i] = length >= Epsilon ? Vec2{-d.y / length, d.x / length} : Vec2{0.0f, 1.0f};
    }
    if (count >= 2)
    {
        // The last point starts no segment, so it takes the normal before it.
        normals[count - 1] = normals[count - 2];
    }
    else if (count == 1)
    {
        normals[0] = {0.0f, 1.0f};
    }
}

void RopeRenderUtils::AddVertices(const Vec2* points, const Vec2* normals, int count, float halfWidth,
                                  const Rect& uv, Vertex* out)
{
    for (int i = 0; i + 1 < count; ++i)
    {
        const Vec2& p = points[i];
        const Vec2& q = points[i + 1];
        const Vec2 n = {halfWidth * normals[i].x, halfWidth * normals[i].y};
        const Vec2 m = {halfWidth * normals[i + 1].x, halfWidth * normals[i + 1].y};
        // Neighbouring quads use the same normal at the point they share, so their edges meet. The
        // output needs room for 4 * (count - 1) vertices.
        Vertex* quad = out + 4 * i;
        quad[0] = {p.x + n.x, p.y + n.y, uv.right, uv.top};
        quad[1] = {p.x - n.x, p.y - n.y, uv.left, uv.top};
        quad[2] = {q.x - m.x, q.y - m.y, uv.left, uv.bottom};
        quad[3] = {q.x + m.x, q.y + m.y, uv.right, uv.bottom};
    }
}

} // namespace zq
