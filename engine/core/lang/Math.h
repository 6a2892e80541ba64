#pragma once

namespace lang
{

// Numeric constants and the engine's unseeded random source.
class Math
{
public:
    static constexpr float PI = 3.1415927f;

    // lrand48() * 2^-31, a float in [0, 1].
    static float random();
};

} // namespace lang
