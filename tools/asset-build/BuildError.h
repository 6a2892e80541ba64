#pragma once

#include <stdexcept>

namespace assetbuild
{

// A failure of an asset tool, carrying the message the user sees.
class BuildError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace assetbuild
