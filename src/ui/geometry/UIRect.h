#pragma once

#include "ui/geometry/UIPadding.h"

// A rectangle of the user interface in native screen pixels: its top-left corner and its size.
struct UIRect
{
    float x;
    float y;
    float width;
    float height;

    // Each padding component added unchanged, so a negative one shrinks the rectangle.
    UIRect withPadding(const UIPadding& padding) const
    {
        return {x + padding.left, y + padding.top, width + padding.right, height + padding.bottom};
    }
};
