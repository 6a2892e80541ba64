#pragma once

#include "world/base/math/Mat4.h"

namespace zq
{

// Projection matrices of a 3D camera, in the row-vector convention of Mat4.
class ProjectionUtils
{
public:
    static void CreateOrthographicMatrix(Mat4& m, float height, float aspect, float zNear, float zFar);
    static void CreatePerspectiveMatrix(Mat4& m, float fieldOfView, float aspect, float zNear, float zFar);
};

} // namespace zq
