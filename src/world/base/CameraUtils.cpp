/*
 * Converts points between native pixels and camera space about the view's middle, and moves the 2D
 * camera while an item is dragged. Update measures the item's distance to the view's edges in
 * pixels, adds up the time spent there, switches the level's controls through the action queue and
 * last moves the centre, which GetClampedCenter limits. The 3D functions use none of this state;
 * they build matrices with the translation in elements 12 to 14.
 */
#include "world/base/CameraUtils.h"

#include "world/base/ActionQueueUtils.h"
#include "world/base/math/GameMath.h"

#include <cmath>

namespace zq
{

namespace
{

const float HalfWidth = 512.0f;
const float HalfHeight = 319.0f;
const float LevelWidth = 1024.0f;
const float LevelHeight = 638.0f;
// Pixels from the view's edge within which a dragged item pans the view.
const float EdgeMargin = 100.0f;
const float PanDelay = 0.4f;
// Camera units per second.
const float PanSpeed = 300.0f;

float PixelsPerUnit(const Camera& camera)
{
    // The width alone sets the scale for both axes: 2048 native pixels give 2 pixels per unit.
    return static_cast<float>(camera.nativeScreenWidth) / LevelWidth;
}

// The lower bound wins when the view is larger than the level.
float Clamp(float value, float half, float extent)
{
    // half is half of what the view shows: at zoom 2 it is 256 across the width, so x stays within
    // 256 to 768.
    if (value > extent - half)
    {
        value = extent - half;
    }
    if (value < half)
    {
        value = half;
    }
    return value;
}

bool IsInControlCorner(const Vec2& pixel, float viewBottom)
{
    // Above the level's bottom the corner is 100 x 60 pixels at the lower left; once the view
    // rests on the bottom it is a strip 20 pixels high over the whole width.
    return (pixel.x < 100.0f && pixel.y < 60.0f && viewBottom > 0.0f) ||
           (pixel.y <= 20.0f && viewBottom <= 0.0f);
}

Vec4 Cross(const Vec4& a, const Vec4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Dot(const Vec4& a, const Vec4& b)
{
    // Leaves w out, so the w of an eye position does not reach the translation of the look-at
    // matrix.
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Shared by the camera's position and its view matrix, which must agree on the order of the two
// turns.
Mat4 OrbitRotation(float yaw, float pitch)
{
    return Mat4(Axis::X, pitch) * Mat4(Axis::Y, yaw);
}

} // namespace

// The level's 2D camera

Vec2 CameraUtils::PixelToScreenPos(const Vec2& pixel, const Camera& camera)
{
    const float s = 1.0f / PixelsPerUnit(camera);
    // With 1024 native pixels, zoom 2 and the centre at (512, 319), pixel (0, 0) gives (256,
    // 159.5).
    return {(s * pixel.x - HalfWidth) / camera.zoom + camera.center.x,
            (s * pixel.y - HalfHeight) / camera.zoom + camera.center.y};
}

Vec2 CameraUtils::ScreenToPixelPos(const Vec2& point, const Camera& camera)
{
    const float s = PixelsPerUnit(camera);
    return {s * ((point.x - camera.center.x) * camera.zoom + HalfWidth),
            s * ((point.y - camera.center.y) * camera.zoom + HalfHeight)};
}

Vec2 CameraUtils::GetClampedCenter(const Camera& camera, const Vec2& center)
{
    return {Clamp(center.x, HalfWidth / camera.zoom, LevelWidth),
            Clamp(center.y, HalfHeight / camera.zoom, LevelHeight)};
}

void CameraUtils::Update(float dt, Camera& camera, bool active, const Vec2& target, bool overToolbox,
                         ActionQueue& queue)
{
    if (!active)
    {
        // The next drag starts with no time at the edge and outside the corner.
        camera.corner = 0;
        camera.edgeTimer = 0.0f;
        return;
    }
    const Vec2 half = {HalfWidth / camera.zoom, HalfHeight / camera.zoom};
    // Zoom and centre cancel out here: the corners come out as pixel (0, 0) and as the screen's
    // width by 638 times the scale.
    const Vec2 lowerLeft = ScreenToPixelPos({camera.center.x - half.x, camera.center.y - half.y}, camera);
    const Vec2 upperRight = ScreenToPixelPos({camera.center.x + half.x, camera.center.y + half.y}, camera);
    const Vec2 pixel = ScreenToPixelPos(target, camera);
    // An item beyond the view's edge gives a negative distance and so counts as near too.
    const bool nearSide = pixel.x - lowerLeft.x < EdgeMargin || upperRight.x - pixel.x < EdgeMargin;
    const bool nearEnd = pixel.y - lowerLeft.y < EdgeMargin || upperRight.y - pixel.y < EdgeMargin;
    const bool panning = (nearSide || nearEnd) && !overToolbox;
    // Leaving the margin or entering the toolbox restarts the wait, so the delay has to pass
    // without a break.
    camera.edgeTimer = panning ? camera.edgeTimer + dt : 0.0f;

    const float viewBottom = camera.center.y - half.y;
    // The corner is entered below 60 or 20 pixels but left only above 90, so an item hovering at
    // the limit does not switch the controls back and forth. A frame that switches them does not
    // pan.
    if (camera.corner == 0)
    {
        if (panning && IsInControlCorner(pixel, viewBottom))
        {
            camera.corner = 1;
            ActionQueueUtils::Add(queue, Action(ActionType::HideLevelControls));
            return;
        }
    }
    else if (pixel.y > 90.0f)
    {
        camera.corner = 0;
        ActionQueueUtils::Add(queue, Action(ActionType::ShowLevelControls));
        return;
    }

    if (camera.edgeTimer < PanDelay)
    {
        return;
    }
    const Vec2 d = {target.x - camera.center.x, target.y - camera.center.y};
    const float length = Length(d);
    // Keeps the division below from a zero length.
    if (length < Epsilon)
    {
        return;
    }
    // The share of the way to the target covered in this frame. With d (240, 180), length 300 and
    // dt 0.02 it is 0.02; near a side only, the centre moves 4.8 units in x and none in y.
    const float step = PanSpeed * dt / length;
    const Vec2 moved = {camera.center.x + (nearSide ? step * d.x : 0.0f),
                        camera.center.y + (nearEnd ? step * d.y : 0.0f)};
    camera.center = GetClampedCenter(camera, moved);
}

// The 3D camera

void CameraUtils::CreateLookAtMatrix(Mat4& m, const Vec4& eye, const Vec4& target, const Vec4& up)
{
    const Vec4 forward = Normalize(Vec4{target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f});
    // up must not be parallel to the line of sight, or the cross product has no length to
    // normalize.
    const Vec4 right = Normalize(Cross(up, forward));
    const Vec4 upward = Cross(forward, right);
    // The camera's axes stand in the columns; the last row moves the eye to the origin.
    const float rows[4][4] = {
        {right.x, upward.x, forward.x, 0.0f},
        {right.y, upward.y, forward.y, 0.0f},
        {right.z, upward.z, forward.z, 0.0f},
        {-Dot(right, eye), -Dot(upward, eye), -Dot(forward, eye), 1.0f},
    };
    for (int i = 0; i < 16; ++i)
    {
        m.m[i] = rows[i / 4][i % 4];
    }
}

Vec4 CameraUtils::GetCameraPosWS(const Vec4& target, float yaw, float pitch, float distance)
{
    // The camera looks along its local +z, so it sits at local -z of the target.
    const Vec4 offset = Rotate(Vec4{0.0f, 0.0f, -distance, 0.0f}, OrbitRotation(yaw, pitch));
    return {target.x + offset.x, target.y + offset.y, target.z + offset.z, 1.0f};
}

void CameraUtils::CreateWorldToCameraTransform(Mat4& m, const Vec4& target, float yaw, float pitch,
                                               float distance)
{
    const Vec4 eye = GetCameraPosWS(target, yaw, pitch, distance);
    // The inverse of the camera's placement: its rotation transposed, then its position moved back.
    m = Transpose(OrbitRotation(yaw, pitch));
    // The negated eye has to be turned into the camera's axes before it becomes the translation,
    // so that the eye lands on the origin.
    const Vec4 moved = Rotate(Vec4{-eye.x, -eye.y, -eye.z, 1.0f}, m);
    m.m[12] = moved.x;
    m.m[13] = moved.y;
    m.m[14] = moved.z;
    m.m[15] = 1.0f;
}

} // namespace zq
