/*
 * Turns the system's milliseconds into seconds: 1500 becomes 1.5.
 */
#include "world/base/TimeUtils.h"

#include "lang/System.h"

namespace zq
{

double TimeUtils::GetAbsoluteTime()
{
    return static_cast<double>(lang::System::currentTimeMillis()) / 1000.0;
}

} // namespace zq
