#pragma once

#include "world/base/Mat4.h"
#include "world/base/Vec4.h"

namespace zq
{

// View matrices of a 3D camera; the 2D level camera does not use them.
class CameraUtils
{
public:
    static void CreateLookAtMatrix(Mat4& m, const Vec4& eye, const Vec4& target, const Vec4& up);
    // An orbit camera: yaw about y, then pitch about x, at a distance from the target.
    static void CreateWorldToCameraTransform(Mat4& m, const Vec4& target, float yaw, float pitch,
                                             float distance);
    static Vec4 GetCameraPosWS(const Vec4& target, float yaw, float pitch, float distance);
};

} // namespace zq
