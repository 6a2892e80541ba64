#pragma once

#include "play/render/BlendingType.h"
#include "world/base/math/Color.h"

namespace zq
{

// The render state of one draw.
struct GraphicsState
{
    Color color;
    bool cullFace;
    bool depthTest;
    BlendingType::Enum blending;
};

} // namespace zq
