#pragma once

namespace zq
{

// What the world renderer hands the toolbox drawing: an opacity and the toolbox's animation value.
// The drawing reads neither so far; the tray is always drawn opaque and at rest.
struct ToolboxRenderState
{
    float opacity;
    float animationValue;
};

} // namespace zq
