#include "play/render/DebugBox2dRender.h"

namespace zq
{

void DebugBox2dRender::DrawPolygon(const b2Vec2*, int32, const b2Color&) {}

void DebugBox2dRender::DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) {}

void DebugBox2dRender::DrawCircle(const b2Vec2&, float, const b2Color&) {}

void DebugBox2dRender::DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) {}

void DebugBox2dRender::DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) {}

void DebugBox2dRender::DrawTransform(const b2Transform&) {}

void DebugBox2dRender::DrawPoint(const b2Vec2&, float, const b2Color&) {}

} // namespace zq
