#pragma once

namespace zq
{

// How a draw is combined with what the framebuffer holds. Render states store the value as a number;
// one outside the six leaves the GL blend state as it is.
struct BlendingType
{
    enum Enum
    {
        Opaque = 0,
        Alpha = 1,
        Additive = 2,
        Screen = 3,
        // Every sprite of the game: its pictures carry premultiplied alpha.
        PremultipliedAlpha = 4,
        Multiply = 5,
    };
};

} // namespace zq
