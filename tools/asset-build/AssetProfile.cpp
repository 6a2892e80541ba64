/*
 * Runs the game's screen derivation for four fixed screen sizes and collects the results as
 * profiles.
 */
#include "asset-build/AssetProfile.h"

#include "shell/DeviceParams.h"
#include "shell/GameParams.h"

namespace assetbuild
{

std::vector<AssetProfile> AssetProfile::all()
{
    const int screens[][2] = {{480, 320}, {800, 480}, {1024, 768}, {2048, 1536}};
    std::vector<AssetProfile> profiles;
    for (const auto& screen : screens)
    {
        zq::deriveScreenParameters(screen[0], screen[1], 0);
        zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);
        // The derivation leaves its results in shared parameters that the next pass overwrites, so
        // they are copied out here.
        profiles.push_back(
            {zq::DeviceParams::AssetProfile.c_str(), screen[0], screen[1], zq::GameParams::PixelScale});
    }
    return profiles;
}

} // namespace assetbuild
