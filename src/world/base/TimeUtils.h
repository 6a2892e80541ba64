#pragma once

namespace zq
{

// The game's wall clock.
class TimeUtils
{
public:
    // Seconds since 1970, to the millisecond.
    static double GetAbsoluteTime();
};

} // namespace zq
