#include "play/input/ScreenToWorld.h"

#include "GameParams.h"
#include "world/items/WorldStateUtils.h"

namespace zq
{

namespace
{

const float FieldWidth = 3.41f;

} // namespace

Vec2 screenToWorld(const WorldState& world, const Vec2& pixel)
{
    const float x = GameParams::WorldScaleWithFloor * pixel.x - GameParams::LetterBoxFrameWidth;
    const float y = GameParams::WorldScaleWithFloor * pixel.y - GameParams::FloorHeightInPixels;
    const float factor = WorldStateUtils::GetPixelToMetersFactor(world);
    const Camera& camera = world.camera;
    return {factor * ((x - 512.0f) / camera.zoom + camera.center.x),
            factor * ((y - 319.0f) / camera.zoom + camera.center.y)};
}

Vec2 pixelSizeToWorld(const Vec2& pixels)
{
    const float width = static_cast<float>(GameParams::NativeScreenWidth);
    return {pixels.x * FieldWidth / width, pixels.y * FieldWidth / width};
}

} // namespace zq
