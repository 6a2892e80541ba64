#pragma once

namespace zq
{

// How the world's fixed area, 1024 units wide above a floor band, is laid onto the screen. Derived once
// by the application constructor from the rendering surface, read-only afterwards.
struct GameParams
{
    // The context's size, never exchanged for the orientation.
    static int ScreenWidth;
    static int ScreenHeight;
    static int Orientation;
    // The surface in pixels times the screen scale.
    static int NativeScreenWidth;
    static int NativeScreenHeight;
    // Horizontal and vertical correction of anchored positions for aspect ratios other than 4:3.
    static float AnchorAspectCorrectionFactor[2];
    // 39 to 130 pixels below the world area.
    static float FloorHeightInPixels;
    static float PixelScale;
    // World units per pixel of the world area with its floor.
    static float WorldScaleWithFloor;
    // The screen is wider than the world with its floor.
    static bool LetterBox;
    // Width of each side frame, 0 without letter-boxing.
    static float LetterBoxFrameWidth;
    static float LetterBoxViewportYOffset;
};

// Fills GameParams and the screen part of DeviceParams from the context's size and orientation, and
// names the options record.
void deriveScreenParameters(int width, int height, int orientation);

} // namespace zq
