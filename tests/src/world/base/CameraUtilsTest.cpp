#include "world/base/CameraUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

Vec4 Transform(const Vec4& p, const Mat4& m)
{
    const Vec4 turned = Rotate(p, m);
    return {turned.x + m.m[12], turned.y + m.m[13], turned.z + m.m[14], 1.0f};
}

void ExpectNear(const Vec4& a, const Vec4& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(CameraUtils, LookAtPutsTheTargetAheadOfTheEye)
{
    Mat4 m;
    const Vec4 eye = {1.0f, 2.0f, -5.0f, 1.0f};
    CameraUtils::CreateLookAtMatrix(m, eye, Vec4{1.0f, 2.0f, 5.0f, 1.0f}, Vec4{0.0f, 1.0f, 0.0f, 0.0f});
    ExpectNear(Transform(eye, m), Vec4{0.0f, 0.0f, 0.0f, 1.0f});
    ExpectNear(Transform(Vec4{1.0f, 2.0f, 5.0f, 1.0f}, m), Vec4{0.0f, 0.0f, 10.0f, 1.0f});
    ExpectNear(Transform(Vec4{1.0f, 3.0f, -5.0f, 1.0f}, m), Vec4{0.0f, 1.0f, 0.0f, 1.0f});
}

TEST(CameraUtils, OrbitCameraLooksAtItsTargetFromItsDistance)
{
    const Vec4 target = {2.0f, 1.0f, 0.0f, 1.0f};
    const Vec4 eye = CameraUtils::GetCameraPosWS(target, 0.8f, 0.3f, 4.0f);
    const float dx = eye.x - target.x;
    const float dy = eye.y - target.y;
    const float dz = eye.z - target.z;
    EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 16.0f, 1e-3);

    Mat4 m;
    CameraUtils::CreateWorldToCameraTransform(m, target, 0.8f, 0.3f, 4.0f);
    ExpectNear(Transform(eye, m), Vec4{0.0f, 0.0f, 0.0f, 1.0f});
    ExpectNear(Transform(target, m), Vec4{0.0f, 0.0f, 4.0f, 1.0f});
}

} // namespace
} // namespace zq
