#pragma once

#include "common/ToolOptions.h"

namespace assetbuild
{

// A failure of an asset tool, carrying the message the user sees.
class BuildError : public tools::ToolError
{
public:
    using tools::ToolError::ToolError;
};

} // namespace assetbuild
