#pragma once

#include "lang/Object.h"

namespace hgr
{

// Where the 3D layer gets its shared resources by name. One manager is installed per process
// (hgr::Globals).
class ResourceManager : public lang::Object
{
public:
    ~ResourceManager() override;

protected:
    ResourceManager() = default;
};

} // namespace hgr
