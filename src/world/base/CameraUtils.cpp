#include "world/base/CameraUtils.h"

namespace zq
{

namespace
{

Vec4 Cross(const Vec4& a, const Vec4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Dot(const Vec4& a, const Vec4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Mat4 OrbitRotation(float yaw, float pitch)
{
    return Mat4(Axis::X, pitch) * Mat4(Axis::Y, yaw);
}

} // namespace

void CameraUtils::CreateLookAtMatrix(Mat4& m, const Vec4& eye, const Vec4& target, const Vec4& up)
{
    const Vec4 forward = Normalize(Vec4{target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f});
    const Vec4 right = Normalize(Cross(up, forward));
    const Vec4 upward = Cross(forward, right);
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
    const Vec4 moved = Rotate(Vec4{-eye.x, -eye.y, -eye.z, 1.0f}, m);
    m.m[12] = moved.x;
    m.m[13] = moved.y;
    m.m[14] = moved.z;
    m.m[15] = 1.0f;
}

} // namespace zq
