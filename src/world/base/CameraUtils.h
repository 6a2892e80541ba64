#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/Camera.h"
#include "world/base/math/Mat4.h"
#include "world/base/math/Vec2.h"
#include "world/base/math/Vec4.h"

namespace zq
{

// The level's 2D camera: between native screen pixels and camera space, kept inside the level, panning
// by itself while a dragged item rests near the screen's edge. Beside it the view matrices of a 3D
// camera, which the level does not use.
class CameraUtils
{
public:
    static Vec2 PixelToScreenPos(const Vec2& pixel, const Camera& camera);
    static Vec2 ScreenToPixelPos(const Vec2& point, const Camera& camera);
    // The nearest centre whose view shows nothing beyond the level's 1024 x 638 drawing space.
    static Vec2 GetClampedCenter(const Camera& camera, const Vec2& center);
    // Once per set-up frame on phones: active while an item is dragged, whose camera-space position is
    // the target. After 0.4 s near an edge the view pans towards it; the corner of the level's controls
    // hides them while the item holds it.
    static void Update(float dt, Camera& camera, bool active, const Vec2& target, bool overToolbox,
                       ActionQueue& queue);

    static void CreateLookAtMatrix(Mat4& m, const Vec4& eye, const Vec4& target, const Vec4& up);
    // An orbit camera: yaw about y, then pitch about x, at a distance from the target.
    static void CreateWorldToCameraTransform(Mat4& m, const Vec4& target, float yaw, float pitch,
                                             float distance);
    static Vec4 GetCameraPosWS(const Vec4& target, float yaw, float pitch, float distance);
};

} // namespace zq
