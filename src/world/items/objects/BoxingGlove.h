#pragma once

#include "world/items/GameItem.h"
#include "world/records/CubicInterpolator.h"

#include <cstdint>

class b2Joint;
class b2Fixture;

namespace zq
{

// A spring-loaded boxing glove on a lazy-tongs arm.
struct BoxingGlove
{
    GameItem head;
    // 0 armed, 1 punching, 2 retracting.
    int32_t state;
    // The spring's extension as drawn.
    CubicInterpolator spring;
    // Folding angle of the arm, radians.
    float armAngle;
    // The prismatic joint while simulating, null in set-up.
    b2Joint* joint;
    b2Fixture* triggerFixture;
};

} // namespace zq
