#pragma once

// A size of the user interface in native screen pixels.
struct UISize
{
    float width;
    float height;
};
