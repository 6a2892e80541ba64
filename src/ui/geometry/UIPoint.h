#pragma once

// A point of the user interface in native screen pixels, y growing downwards.
struct UIPoint
{
    float x;
    float y;
};
