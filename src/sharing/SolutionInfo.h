#pragma once

#include "lang/String.h"

namespace zq
{

// One entry of a friends' solution list.
struct SolutionInfo
{
    lang::String playerId;
    // Not filled by the list reply.
    lang::String name;
    int stars = 0;
    // The solution's address without extension.
    lang::String url;
};

} // namespace zq
