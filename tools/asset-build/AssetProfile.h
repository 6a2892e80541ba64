#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// One asset profile: the folder of per-resolution files and the screen it is made for. Sizes in the
// sources are given for 1024X768 and scaled by the profile's pixel scale.
struct AssetProfile
{
    std::string name;
    int width;
    int height;
    float pixelScale;

    // The four profiles of the game, named and scaled by the game's own screen derivation.
    static std::vector<AssetProfile> all();
};

} // namespace assetbuild
