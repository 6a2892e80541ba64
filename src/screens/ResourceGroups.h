#pragma once

#include "ui/resources/ResourceProxy.h"

namespace UI
{

// What each numbered resource group of the screens holds, loaded and released as a whole through the
// resource proxy's primitives: the layout settings files, the fonts, sprite sheets and composite sets,
// the scenes the group creates, and for the game group the level-play assets. Render thread only; the
// primitives' errors pass.
class ResourceGroups
{
public:
    // Loads what the group lists, creating and registering its scenes or initialising the registered
    // ones again, then makes the proxy's default font current, whatever the group.
    static void Load(ResourceProxy& proxy, ResourceProxy::LoadingGroup group);
    // Releases the group's sheets and sets and de-initialises its scenes; settings stay cached.
    static void Unload(ResourceProxy& proxy, ResourceProxy::LoadingGroup group);
};

} // namespace UI
