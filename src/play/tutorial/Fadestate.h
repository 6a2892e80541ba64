#pragma once

#include "world/records/TutorialHandState.h"

namespace zq
{

// Fades the hand's alpha evenly over a number of seconds.
class Fadestate final : public TutorialHandState
{
public:
    Fadestate(float duration, float from, float to);

    void update(float dt, TutorialState& tutorial) override;

private:
    float m_duration;
    float m_from;
    float m_to;
};

} // namespace zq
