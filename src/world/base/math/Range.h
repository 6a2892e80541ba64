#pragma once

namespace zq
{

// A closed interval of floats.
struct Range
{
    float min;
    float max;
};

} // namespace zq
