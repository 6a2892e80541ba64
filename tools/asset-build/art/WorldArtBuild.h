#pragma once

#include "asset-build/AssetProfile.h"
#include "asset-build/AssetTree.h"
#include "asset-build/art/SvgRenderer.h"
#include "lang/Array.h"

#include <string>
#include <vector>

namespace assetbuild
{

// The level screen's sprite pages from the page manifests under "art/world/" ("{name}.page"): each page
// becomes "{page}.pvr", one premultiplied RGBA 8888 surface, and "{page}.plist", its frame list enciphered
// with the file key, except for a page drawn over a frame list of the sources, which ships that list. A
// page of every profile is written into each profile's folder with its frames scaled like the screen art.
// The frames render through the screen art's renderer and its cache and pack like its sheets.
class WorldArtBuild
{
public:
    static const char* const PAGE_EXTENSION;

    // A page whose frames do not fit its texture or overlap, a page named twice, and a file of the folder
    // that is no page manifest are BuildErrors naming the page or file (and the frame).
    static void build(const std::string& folder, const std::vector<AssetProfile>& profiles,
                      const SvgRenderer& renderer, const lang::Array<unsigned char>& key, AssetTree& tree);
};

} // namespace assetbuild
