/*
 * Reads the time through one function pointer, which starts as the wall clock and is never null;
 * milliseconds are its microseconds divided by 1000, so a replacement clock moves both readings.
 */
#include "lang/System.h"

#include <sys/time.h>

namespace lang
{

namespace
{

int64_t wallClockMicros()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

System::Clock s_clock = wallClockMicros;

} // namespace

int64_t System::currentTimeMillis()
{
    return s_clock() / 1000;
}

int64_t System::currentTimeMicros()
{
    return s_clock();
}

void System::setClock(Clock clock)
{
    s_clock = clock ? clock : wallClockMicros;
}

System::Clock System::clock()
{
    return s_clock;
}

} // namespace lang
