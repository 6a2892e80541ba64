#pragma once

#include "asset-build/AssetProfile.h"
#include "asset-build/AssetTree.h"
#include "asset-build/art/SvgRenderer.h"

#include <string>
#include <vector>

namespace assetbuild
{

// The screen art of every asset profile from the SVG sources under "art/": each sheet manifest
// ("{SHEET}.sheet") becomes "{profile}/{SHEET}.dat", one "SPRT" chunk naming its page
// "{profile}/{SHEET}.png", and each composite manifest ("{SET}.compo") "{profile}/{SET}.dat", one "COMP"
// chunk of version 1. Sizes, pivots and offsets are 1024X768 pixels times the profile's scale, rounded.
class ArtBuild
{
public:
    static const char* const SHEET_EXTENSION;
    static const char* const COMPOSITE_EXTENSION;

    // A name used by two sprites or composites of the art is a BuildError naming both manifests, because
    // releasing either file would drop the name for the other; so is a part that lies on none of the
    // sheets its set's "after" line names, and a sheet whose page would be larger than 4096 x 4096.
    static void build(const std::string& folder, const std::vector<AssetProfile>& profiles,
                      const SvgRenderer& renderer, AssetTree& tree);
};

} // namespace assetbuild
