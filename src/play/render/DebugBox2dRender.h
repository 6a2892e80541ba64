#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_draw.h>

namespace zq
{

// Draws what a physics world reports for debugging as coloured lines and fans through client-side
// vertex arrays, which the caller enables. The game hands one to every physics world it makes; nothing
// asks a world to draw, so in the game it draws nothing.
class DebugBox2dRender : public b2Draw
{
public:
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    // Half-transparent fill, opaque outline.
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    // A filled disc of 16 points.
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    // Half-transparent disc, opaque outline and the radius along the axis.
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                         const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    // The axes: red along the first column of the rotation, green along the second.
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;
    void DrawAABB(b2AABB* box, const b2Color& colour);
    // Text is not drawn.
    void DrawString(int x, int y, const char* format, ...);
};

} // namespace zq
