#pragma once

#include "world/base/math/Rect.h"

namespace zq
{

// One picture of a sprite page, in texture pixels: top = y + h, bottom = y, left = x, right = x + w.
struct Frame
{
    Rect rect;
};

} // namespace zq
