#include "play/transitions/ToolboxPositions.h"

#include "shell/GameParams.h"
#include "world/records/Toolbox.h"

namespace zq
{

namespace
{

float RightEdge()
{
    return static_cast<float>(GameParams::NativeScreenWidth) -
           GameParams::LetterBoxFrameWidth * GameParams::PixelScale;
}

} // namespace

float toolboxOnscreenX()
{
    return RightEdge() - 0.7f * ToolboxSpriteSizes::ButtonWidth;
}

// Beyond the screen itself: a letter-box frame is wide enough to show the button.
float toolboxOffscreenX()
{
    return static_cast<float>(GameParams::NativeScreenWidth) + 0.7f * ToolboxSpriteSizes::ButtonWidth;
}

float toolboxY()
{
    // The button's picture is drawn at the screen's scale, and so is its margin over the floor band's
    // height in the renderer's units.
    const float margin = 2.0f + 0.04f * (GameParams::FloorHeightInPixels - 39.0f);
    return ToolboxSpriteSizes::ButtonHeight / 2.0f + margin * GameParams::PixelScale;
}

} // namespace zq
