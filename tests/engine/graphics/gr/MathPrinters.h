/*
 * Streams vectors as bracketed components; GoogleTest finds these overloads by argument-dependent
 * lookup, so they must stay in namespace math.
 */
#pragma once

#include "math/float3.h"
#include "math/float4.h"

#include <ostream>

namespace math
{

// Readable vectors in failure messages.
inline void PrintTo(const float3& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline void PrintTo(const float4& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

} // namespace math
