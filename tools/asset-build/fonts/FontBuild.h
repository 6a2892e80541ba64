#pragma once

#include "asset-build/AssetProfile.h"
#include "asset-build/AssetTree.h"
#include "asset-build/fonts/FontRecipe.h"
#include "lang/Array.h"

#include <vector>

namespace assetbuild
{

// The bitmap fonts of every asset profile, "{profile}/{font}.dat" with its picture "{profile}/{font}.png",
// and the profile's font settings "{profile}/XML/Fonts.xml", which name each outlined font's outline font
// and its offsets, enciphered with the file key.
class FontBuild
{
public:
    static void build(const std::vector<FontRecipe>& fonts, const std::vector<AssetProfile>& profiles,
                      const lang::Array<unsigned char>& key, AssetTree& tree);
    // The text of a profile's font settings.
    static std::string settings(const std::vector<FontRecipe>& fonts, float scale);
};

} // namespace assetbuild
