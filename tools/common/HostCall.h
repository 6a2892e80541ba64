#pragma once

#include "JniRecords.h"
#include "common/HostRenderer.h"

namespace tools
{

// The renderer stands as the caller of record of the library's calls into Java while it lives.
class HostCall
{
public:
    explicit HostCall(const HostRenderer& renderer)
    {
        s_env = renderer.env();
        s_activityObject = renderer.object();
    }
    ~HostCall()
    {
        s_env = nullptr;
        s_activityObject = nullptr;
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;
};

} // namespace tools
