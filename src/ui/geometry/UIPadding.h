#pragma once

// Offsets around a view's frame in native screen pixels, which anchoring and the real frame add.
struct UIPadding
{
    float left;
    float right;
    float top;
    float bottom;
};
