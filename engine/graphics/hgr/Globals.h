#pragma once

#include "hgr/ResourceManager.h"
#include "lang/Ptr.h"

namespace hgr
{

// The 3D layer's process-wide state, hung in lang::GlobalStorage from its first use to cleanup().
class Globals
{
public:
    // The installed resource manager, if any.
    lang::Ptr<ResourceManager> resourceManager;

    // Replaces the process's record by a new one without a manager.
    static void init();
    // Destroys the record, releasing its manager; nothing when there is none.
    static void cleanup();
};

} // namespace hgr
