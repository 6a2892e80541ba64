#pragma once

#include "world/records/TutorialHandState.h"

#include "world/base/math/Vec2.h"

namespace zq
{

// Puts the hand at a position at once.
class Setposstate final : public TutorialHandState
{
public:
    explicit Setposstate(const Vec2& position);

    void update(float dt, TutorialState& tutorial) override;

private:
    Vec2 m_position;
};

} // namespace zq
