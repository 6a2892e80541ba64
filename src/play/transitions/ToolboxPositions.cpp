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

float toolboxOffscreenX()
{
    return RightEdge() + 0.7f * ToolboxSpriteSizes::ButtonWidth;
}

float toolboxY()
{
    return ToolboxSpriteSizes::ButtonHeight / 2.0f + 2.0f + 0.04f * (GameParams::FloorHeightInPixels - 39.0f);
}

} // namespace zq
