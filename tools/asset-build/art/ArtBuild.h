#pragma once

#include "asset-build/AssetProfile.h"
#include "asset-build/AssetTree.h"
#include "asset-build/BuildCache.h"
#include "asset-build/art/SvgRenderer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace assetbuild
{

// The screen art of every asset profile from the SVG sources under "art/": each sheet manifest
// ("{SHEET}.sheet") becomes "{profile}/{SHEET}.dat", one "SPRT" chunk naming its page
// "{profile}/{SHEET}.png", each composite manifest ("{SET}.compo") "{profile}/{SET}.dat", one "COMP"
// chunk of version 1, and each picture of a picture list ("{LIST}.pictures") "{profile}/{FILE}", a PNG
// the game loads whole by its file name. Sizes, pivots and offsets are 1024X768 pixels times the profile's
// scale, rounded. Every PNG file, page or picture, is kept whole in the build cache under the digest of all
// it is made from, the art build's code included, so an unchanged build neither decodes nor encodes any.
class ArtBuild
{
public:
    static const char* const SHEET_EXTENSION;
    static const char* const COMPOSITE_EXTENSION;
    static const char* const PICTURES_EXTENSION;

    // What a build did with the PNG files: encoded them or found them whole in the cache.
    struct Report
    {
        size_t encoded = 0;
        size_t cached = 0;
    };

    // A name used by two sprites or composites of the art is a BuildError naming both manifests, because
    // releasing either file would drop the name for the other, as is a picture's file that another list
    // or a sheet's page writes too; so is a part that lies on none of the sheets its set's "after" line
    // names, and a sheet whose page would be larger than 4096 x 4096.
    // The cache keeps the PNG files; an empty one keeps none.
    static Report build(const std::string& folder, const std::vector<AssetProfile>& profiles,
                        const SvgRenderer& renderer, const BuildCache& cache, AssetTree& tree);
};

} // namespace assetbuild
