#pragma once

namespace zq
{

struct TutorialState;

// One step of the tutorial's script. A step ends by zeroing the step time and moving to the next step;
// only the step time counts, never the frame time.
class TutorialHandState
{
public:
    virtual ~TutorialHandState() = default;
    virtual void update(float dt, TutorialState& tutorial) = 0;

protected:
    static void endStep(TutorialState& tutorial);
};

} // namespace zq
