#pragma once

#include "world/records/TutorialHandState.h"

namespace zq
{

// Holds the hand still for a number of seconds.
class Waitstate final : public TutorialHandState
{
public:
    explicit Waitstate(float duration);

    void update(float dt, TutorialState& tutorial) override;

private:
    float m_duration;
};

} // namespace zq
