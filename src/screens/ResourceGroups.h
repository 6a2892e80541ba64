#pragma once

#include "lang/Array.h"
#include "ui/resources/ResourceSource.h"
#include "world/base/SequentialAllocator.h"

#include <cstdint>

namespace UI
{

// The game's resource source: its files in the asset tree, and what each numbered resource group of the
// screens holds, loaded and released as a whole through the resource proxy's primitives: the layout
// settings files, the fonts, sprite sheets and composite sets, the scenes the group creates, and for the
// game group the level-play assets with the scratch memory they are loaded into. Render thread only; the
// primitives' errors pass.
class ResourceGroups : public ResourceSource
{
public:
    ResourceGroups();

    lang::String BundleAssetPath(bool common, const lang::String& name) const override;
    lang::String LevelThumbnailPath(const lang::String& levelName) const override;
    // Refuses files larger than any settings file of the game.
    Containers::DataDictionary* LoadSettings(const lang::String& path) const override;

    // Loads what the group lists, creating and registering its scenes or initialising the registered
    // ones again, then makes the proxy's default font current, whatever the group.
    void Load(ResourceProxy& proxy, ResourceProxy::LoadingGroup group) override;
    // Releases the group's sheets and sets and de-initialises its scenes; settings stay cached.
    void Unload(ResourceProxy& proxy, ResourceProxy::LoadingGroup group) override;

    // The scratch memory of the game group, there from its load to its release.
    const lang::Array<uint8_t>& GetScratchBuffer() const { return m_scratchBuffer; }
    const zq::SequentialAllocator& GetScratchAllocator() const { return m_scratchAllocator; }

private:
    lang::Array<uint8_t> m_scratchBuffer;
    zq::SequentialAllocator m_scratchAllocator;
};

} // namespace UI
