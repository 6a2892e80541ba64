#include "play/input/ScreenToWorld.h"

#include "shell/GameParams.h"
#include "world/base/Field.h"
#include "world/items/WorldStateUtils.h"

namespace zq
{

namespace
{

// The middle of the camera's view of the level's drawing space.
const float ViewHalfWidth = 512.0f;
const float ViewHalfHeight = 319.0f;

} // namespace

// The renderer's viewport starts LetterBoxViewportYOffset units above the screen's bottom, so that offset
// is part of the way between a screen pixel and the world.
Vec2 screenToWorld(const WorldState& world, const Vec2& pixel)
{
    const float x = GameParams::WorldScaleWithFloor * pixel.x - GameParams::LetterBoxFrameWidth;
    const float y = GameParams::WorldScaleWithFloor * pixel.y + GameParams::LetterBoxViewportYOffset -
                    GameParams::FloorHeightInPixels;
    const float factor = WorldStateUtils::GetPixelToMetersFactor(world);
    const Camera& camera = world.camera;
    return {factor * ((x - ViewHalfWidth) / camera.zoom + camera.center.x),
            factor * ((y - ViewHalfHeight) / camera.zoom + camera.center.y)};
}

Vec2 worldToScreen(const WorldState& world, const Vec2& position)
{
    const float factor = WorldStateUtils::GetPixelToMetersFactor(world);
    const Camera& camera = world.camera;
    const float x = (position.x / factor - camera.center.x) * camera.zoom + ViewHalfWidth;
    const float y = (position.y / factor - camera.center.y) * camera.zoom + ViewHalfHeight;
    return {(x + GameParams::LetterBoxFrameWidth) / GameParams::WorldScaleWithFloor,
            (y + GameParams::FloorHeightInPixels - GameParams::LetterBoxViewportYOffset) /
                GameParams::WorldScaleWithFloor};
}

Vec2 pixelSizeToWorld(const Vec2& pixels)
{
    const float width = static_cast<float>(GameParams::NativeScreenWidth);
    return {pixels.x * Field::Width / width, pixels.y * Field::Width / width};
}

} // namespace zq
