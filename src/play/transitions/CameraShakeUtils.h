#pragma once

#include "play/transitions/CameraShakeState.h"
#include "world/base/math/Random.h"

namespace zq
{

// A camera shake that halves its offset each update and adds a random jolt of up to the amplitude.
class CameraShakeUtils
{
public:
    static void Start(CameraShakeState& state, float time, float amplitude);
    static void Update(float dt, CameraShakeState& state, Random& random);
};

} // namespace zq
