#pragma once

#include "lang/String.h"
#include "ui/resources/ResourceProxy.h"

namespace Containers
{
class DataDictionary;
}

namespace UI
{

// Where the resource proxy's files are and what the application's resource groups hold. The application
// hands one to the proxy as it initialises it.
class ResourceSource
{
public:
    virtual ~ResourceSource() = default;

    // ---- Files
    // The asset path of a file below "Common/" when common, else below the asset profile's folder.
    virtual lang::String BundleAssetPath(bool common, const lang::String& name) const = 0;
    virtual lang::String LevelThumbnailPath(const lang::String& levelName) const = 0;
    // The settings file at that asset path, owned by the caller; null when it cannot be read.
    virtual Containers::DataDictionary* LoadSettings(const lang::String& path) const = 0;

    // ---- Groups, loaded and released through the proxy's primitives
    virtual void Load(ResourceProxy& proxy, ResourceProxy::LoadingGroup group) = 0;
    virtual void Unload(ResourceProxy& proxy, ResourceProxy::LoadingGroup group) = 0;
};

} // namespace UI
