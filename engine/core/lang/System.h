#pragma once

#include <cstdint>

namespace lang
{

// Wall-clock time since the Unix epoch. Both units read one clock, which tests may replace so that
// whatever measures time can be driven without waiting.
class System
{
public:
    // Microseconds since the epoch.
    using Clock = int64_t (*)();

    static int64_t currentTimeMillis();
    static int64_t currentTimeMicros();

    // Null puts the wall clock back.
    static void setClock(Clock clock);
    // The clock in use, so that one who replaces it for a while can put it back.
    static Clock clock();
};

} // namespace lang
