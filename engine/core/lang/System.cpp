#include "lang/System.h"

#include <sys/time.h>

namespace lang
{

int64_t System::currentTimeMillis()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

int64_t System::currentTimeMicros()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

} // namespace lang
