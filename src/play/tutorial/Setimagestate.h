#pragma once

#include "world/records/TutorialHandState.h"

#include <cstdint>

namespace zq
{

// Shows the pointing or the tapping hand.
class Setimagestate final : public TutorialHandState
{
public:
    explicit Setimagestate(int32_t image);

    void update(float dt, TutorialState& tutorial) override;

private:
    int32_t m_image;
};

} // namespace zq
