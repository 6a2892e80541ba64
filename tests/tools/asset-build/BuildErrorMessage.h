#pragma once

#include "asset-build/BuildError.h"

#include <string>

namespace assetbuildtest
{

// The message of the BuildError that work throws, or "no error".
template <class Work> std::string buildErrorOf(Work work)
{
    try
    {
        work();
    }
    catch (const assetbuild::BuildError& error)
    {
        return error.what();
    }
    return "no error";
}

} // namespace assetbuildtest
