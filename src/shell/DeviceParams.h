#pragma once

#include "lang/String.h"

#include <cstdint>

namespace zq
{

// The device's screen in its natural orientation and the asset profile chosen for it; written once by
// the application constructor, read-only afterwards.
struct DeviceParams
{
    // Exchanged for the sideways orientations 1 and 3.
    static int ScreenWidth;
    static int ScreenHeight;
    // Context width over height, never exchanged.
    static float ScreenAspectRatio;
    static float ScreenScale;
    static lang::String Platform;
    // Names the folder of the per-resolution assets.
    static lang::String AssetProfile;
    // Pixel sizes of the level and solution thumbnails.
    static int LevelThumbProfile;
    static int SolutionThumbProfile;
    static bool AssetScalingForWidescreen;
    static bool IsTablet;
    static uint16_t AppCRC;
};

// Picks the asset profile and thumbnail sizes for the native screen size.
void selectAssetProfile(int nativeWidth, int nativeHeight);

} // namespace zq
