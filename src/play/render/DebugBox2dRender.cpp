/*
 * Turns the shapes a Box2D world reports into vertex lists and draws each at once with
 * fixed-function GL. Every drawing method ends in Draw, with SetColour called first because the
 * vertices carry no colour of their own. No matrix is set here, so coordinates stay in the world's
 * units under whatever matrices are current.
 */
#include "play/render/DebugBox2dRender.h"

#include "gr/GLFunctions.h"

#include <cmath>

namespace zq
{

namespace
{

const int CirclePoints = 16;

void SetColour(const b2Color& colour, float alpha)
{
    gr::GLFunctions::load().glColor4f(colour.r, colour.g, colour.b, alpha);
}

void Draw(GLenum mode, const b2Vec2* vertices, int count)
{
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    // Stride 0 reads b2Vec2 as two packed floats. GL reads the array during the draw call below,
    // so callers can pass arrays on their stack.
    gl.glVertexPointer(2, GL_FLOAT, 0, vertices);
    gl.glDrawArrays(mode, 0, count);
}

void CircleVertices(const b2Vec2& centre, float radius, b2Vec2 (&vertices)[CirclePoints])
{
    // An eighth of pi is 22.5 degrees, and 16 such steps close the circle; the divisor must stay
    // half of CirclePoints.
    const float step = b2_pi / 8.0f;
    for (int i = 0; i < CirclePoints; ++i)
    {
        const float angle = static_cast<float>(i) * step;
        vertices[i] = centre + radius * b2Vec2(std::cos(angle), std::sin(angle));
    }
}

} // namespace

void DebugBox2dRender::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    SetColour(colour, 1.0f);
    Draw(GL_LINE_LOOP, vertices, count);
}

void DebugBox2dRender::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    // The fill goes first so that the opaque outline lies over its edge. A fan from the first
    // vertex covers the shape only because Box2D polygons are convex.
    SetColour(colour, 0.5f);
    Draw(GL_TRIANGLE_FAN, vertices, count);
    SetColour(colour, 1.0f);
    Draw(GL_LINE_LOOP, vertices, count);
}

void DebugBox2dRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour)
{
    b2Vec2 vertices[CirclePoints];
    CircleVertices(centre, radius, vertices);
    SetColour(colour, 1.0f);
    Draw(GL_TRIANGLE_FAN, vertices, CirclePoints);
}

void DebugBox2dRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                                       const b2Color& colour)
{
    b2Vec2 vertices[CirclePoints];
    CircleVertices(centre, radius, vertices);
    SetColour(colour, 0.5f);
    Draw(GL_TRIANGLE_FAN, vertices, CirclePoints);
    SetColour(colour, 1.0f);
    Draw(GL_LINE_LOOP, vertices, CirclePoints);
    DrawSegment(centre, centre + radius * axis, colour);
}

void DebugBox2dRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    const b2Vec2 vertices[2] = {p1, p2};
    SetColour(colour, 1.0f);
    Draw(GL_LINES, vertices, 2);
}

void DebugBox2dRender::DrawTransform(const b2Transform& xf)
{
    const float axisScale = 0.4f;
    DrawSegment(xf.p, xf.p + axisScale * xf.q.GetXAxis(), b2Color(1.0f, 0.0f, 0.0f));
    DrawSegment(xf.p, xf.p + axisScale * xf.q.GetYAxis(), b2Color(0.0f, 1.0f, 0.0f));
}

void DebugBox2dRender::DrawPoint(const b2Vec2& p, float size, const b2Color& colour)
{
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    SetColour(colour, 1.0f);
    gl.glPointSize(size);
    Draw(GL_POINTS, &p, 1);
    // Point size is context state, so it goes back to GL's default of 1 for later draws.
    gl.glPointSize(1.0f);
}

void DebugBox2dRender::DrawAABB(b2AABB* box, const b2Color& colour)
{
    // The corners run round the box, so the loop traces its sides and not its diagonals.
    const b2Vec2 vertices[4] = {box->lowerBound, b2Vec2(box->upperBound.x, box->lowerBound.y),
                                box->upperBound, b2Vec2(box->lowerBound.x, box->upperBound.y)};
    SetColour(colour, 1.0f);
    Draw(GL_LINE_LOOP, vertices, 4);
}

void DebugBox2dRender::DrawString(int, int, const char*, ...) {}

} // namespace zq
