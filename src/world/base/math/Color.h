#pragma once

namespace zq
{

// A colour with channels nominally from 0 to 1.
struct Color
{
    float red;
    float green;
    float blue;
    float alpha;
};

} // namespace zq
