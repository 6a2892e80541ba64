#pragma once

namespace zq
{

// The playing field, whatever the screen: 3.41 m across the 1024 pixels of the world area, 2.12459 m
// high above the floor.
struct Field
{
    static constexpr float Width = 3.41f;
    static constexpr float Height = 2.12459f;
    static constexpr float WidthInPixels = 1024.0f;
    static constexpr float MetresPerPixel = Width / WidthInPixels;
};

} // namespace zq
