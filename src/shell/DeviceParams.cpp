/*
 * Holds the screen and asset settings and maps a native screen size to one of five fixed asset
 * profiles. selectAssetProfile finds the row through ProfileFor and copies its four values into
 * the DeviceParams statics, so folder, thumbnail sizes and scaling flag change together. The
 * remaining statics keep their start values until other code writes them.
 */
#include "shell/DeviceParams.h"

namespace zq
{

namespace
{

struct AssetProfile
{
    const char* name;
    int levelThumb;
    int solutionThumb;
    bool widescreen;
};

const AssetProfile small = {"480X320", 65, 52, false};
const AssetProfile medium = {"800X480", 98, 78, false};
// Shares its folder name with large, so the two differ only in thumbnail sizes and the scaling
// flag.
const AssetProfile widescreen = {"1024X768", 130, 104, true};
const AssetProfile large = {"1024X768", 175, 140, false};
const AssetProfile retina = {"2048X1536", 350, 280, false};

// Sizes are compared width first: 480 x 320 gives small, while 320 x 480 matches no test and ends
// at large.
const AssetProfile& ProfileFor(int w, int h)
{
    if (w == 480 && h == 320)
    {
        return small;
    }
    if ((w == 800 && h == 480) || (w == 854 && h == 480) || (w == 960 && h == 540) || (w == 1024 && h <= 600))
    {
        return medium;
    }
    if ((w == 960 || w == 1136) && h == 640)
    {
        return widescreen;
    }
    if ((w == 1024 && h == 768) || (w == 1280 && h <= 800))
    {
        return large;
    }
    if (w == 2048 && h == 1536)
    {
        return retina;
    }
    return large;
}

} // namespace

int DeviceParams::ScreenWidth = 1;
int DeviceParams::ScreenHeight = 1;
float DeviceParams::ScreenAspectRatio = 1.0f;
float DeviceParams::ScreenScale = 1.0f;
lang::String DeviceParams::Platform("Unknown");
// Until the screen is known, the profile of a screen the table does not name: its folder is one the asset
// tree has.
lang::String DeviceParams::AssetProfile(large.name);
int DeviceParams::LevelThumbProfile = large.levelThumb;
int DeviceParams::SolutionThumbProfile = large.solutionThumb;
bool DeviceParams::AssetScalingForWidescreen = large.widescreen;
bool DeviceParams::IsTablet = false;
uint16_t DeviceParams::AppCRC = 0;

void selectAssetProfile(int nativeWidth, int nativeHeight)
{
    const AssetProfile& profile = ProfileFor(nativeWidth, nativeHeight);
    DeviceParams::AssetProfile = profile.name;
    DeviceParams::LevelThumbProfile = profile.levelThumb;
    DeviceParams::SolutionThumbProfile = profile.solutionThumb;
    DeviceParams::AssetScalingForWidescreen = profile.widescreen;
}

} // namespace zq
