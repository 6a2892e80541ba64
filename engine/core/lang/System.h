#pragma once

#include <cstdint>

namespace lang
{

// Wall-clock time since the Unix epoch.
class System
{
public:
    static int64_t currentTimeMillis();
    static int64_t currentTimeMicros();
};

} // namespace lang
