/*
 * Fills projection matrices that map view depth zNear to 0 and zFar to 1 and mirror x through a
 * negative first element.
 */
#include "world/base/math/ProjectionUtils.h"

#include <cmath>

namespace zq
{

void ProjectionUtils::CreateOrthographicMatrix(Mat4& m, float height, float aspect, float zNear, float zFar)
{
    m = Mat4{};
    m.m[0] = -2.0f / (height * aspect);
    m.m[5] = 2.0f / height;
    m.m[10] = 1.0f / (zFar - zNear);
    m.m[14] = -zNear / (zFar - zNear);
    m.m[15] = 1.0f;
}

void ProjectionUtils::CreatePerspectiveMatrix(Mat4& m, float fieldOfView, float aspect, float zNear,
                                              float zFar)
{
    const float e = std::tan(fieldOfView / 2.0f);
    m = Mat4{};
    m.m[0] = -(1.0f / e) / aspect;
    m.m[5] = 1.0f / e;
    m.m[10] = -zFar / (zNear - zFar);
    // Puts view z into w; at z = zFar the depth term is also zFar, giving 1 after the division by
    // w.
    m.m[11] = 1.0f;
    m.m[14] = zFar * zNear / (zNear - zFar);
    m.m[15] = 0.0f;
}

} // namespace zq
