/*
 * Works out how a world of 1024 x 638 units and the floor band below it fit a given screen, and
 * stores the result in GameParams and DeviceParams. The steps build on each other: native size,
 * fitting scale, floor height, then the final scales and the letter-box values.
 * DeviceParams::ScreenScale is read here, so it must be set before the call. Width, height and
 * that scale must be positive, because the sizes are used as divisors.
 */
#include "shell/GameParams.h"

#include "shell/DeviceParams.h"
#include "shell/Options.h"

#include <cmath>

namespace zq
{

int GameParams::ScreenWidth = 0;
int GameParams::ScreenHeight = 0;
int GameParams::Orientation = 0;
int GameParams::NativeScreenWidth = 0;
int GameParams::NativeScreenHeight = 0;
float GameParams::AnchorAspectCorrectionFactor[2] = {1.0f, 1.0f};
float GameParams::FloorHeightInPixels = 0.0f;
float GameParams::PixelScale = 1.0f;
float GameParams::WorldScaleWithFloor = 1.0f;
bool GameParams::LetterBox = false;
float GameParams::LetterBoxFrameWidth = 0.0f;
float GameParams::LetterBoxViewportYOffset = 0.0f;

namespace
{

// The world area's extent in units, and the floor band's limits in pixels.
const float WorldWidth = 1024.0f;
const float WorldHeight = 638.0f;
const float MinFloor = 39.0f;
const float MaxFloor = 130.0f;

} // namespace

void deriveScreenParameters(int width, int height, int orientation)
{
    const bool sideways = orientation == 1 || orientation == 3;
    DeviceParams::ScreenWidth = sideways ? height : width;
    DeviceParams::ScreenHeight = sideways ? width : height;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    DeviceParams::ScreenAspectRatio = aspect;
    DeviceParams::Platform = "android";

    GameParams::ScreenWidth = width;
    GameParams::ScreenHeight = height;
    GameParams::Orientation = orientation;
    const float screenScale = DeviceParams::ScreenScale;
    GameParams::NativeScreenWidth = static_cast<int>(static_cast<float>(width) * screenScale);
    GameParams::NativeScreenHeight = static_cast<int>(static_cast<float>(height) * screenScale);
    const float w = static_cast<float>(GameParams::NativeScreenWidth);
    const float h = static_cast<float>(GameParams::NativeScreenHeight);

    // Both factors are 1 at 4:3. At 3:2 the horizontal one drops to about 0.917 and the vertical
    // one rises to about 1.042.
    GameParams::AnchorAspectCorrectionFactor[0] = 1.0f - 0.5f * (aspect - 1.3333334f);
    GameParams::AnchorAspectCorrectionFactor[1] = 1.0f - 0.5f * (1.0f / aspect - 0.75f);

    // The world area with the smallest floor must fit the height, and the world the width.
    float s = h / (WorldHeight + MinFloor);
    if (s > 1.0f)
    {
        s = 1.0f;
    }
    else if (w / WorldWidth <= s)
    {
        s = w / WorldWidth;
    }

    // Pixels left under the scaled world. 800 x 480 gives s = 0.709 and 480 - 453 = 27, raised to
    // 39; 1024 x 768 gives s = 1 and exactly 130.
    float floor = h - std::ceil(s * WorldHeight);
    if (floor >= MaxFloor)
    {
        floor = MaxFloor;
    }
    else if (floor <= MinFloor)
    {
        floor = MinFloor;
    }
    GameParams::FloorHeightInPixels = std::ceil(floor);
    const float q = GameParams::FloorHeightInPixels + WorldHeight;

    // Above 1 only when the screen is taller than world plus floor: 2048 x 1536 has q = 768 and
    // gets 2.
    GameParams::PixelScale = h / q > 1.0f ? h / q : s;
    // The larger ratio wins, so that both width and height fit. For 800 x 480 that is 677 / 480,
    // about 1.41, rather than 1.28.
    GameParams::WorldScaleWithFloor = WorldWidth / w >= q / h ? WorldWidth / w : q / h;
    GameParams::LetterBox = WorldWidth / q < aspect;
    GameParams::LetterBoxFrameWidth =
        GameParams::LetterBox
            ? std::ceil(std::fabs(0.5f * (WorldWidth - std::ceil(w * GameParams::WorldScaleWithFloor))))
            : 0.0f;
    // Not zero when the width decides the scale: 1280 x 1024 gives 768 - 820 = -52.
    GameParams::LetterBoxViewportYOffset = std::ceil(q) - std::ceil(h * GameParams::WorldScaleWithFloor);

    g_options.name = "Splendy_Vemo_Android";
}

} // namespace zq
