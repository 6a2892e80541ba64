/*
 * Sets up and clears the record of the current touch; -1 marks an unused slot or index.
 */
#include "world/records/TouchState.h"

namespace zq
{

TouchState::TouchState()
    : mode(TouchMode::Idle), primarySlot(-1), secondSlot(-1), rotationSlot(-1), holdTimer(0.0f),
      fixedItemHoldCount(0), object(-1),
      bodyIndex(-1), objectStart{0.0f, 0.0f}, target{0.0f, 0.0f}, dragVelocity{0.0f, 0.0f}, startAngle(0.0f),
      targetAngle(0.0f), rotationDelta(0.0f), rotationTouch{0.0f, 0.0f}, ropeEnd{0.0f, 0.0f},
      slingshotIndex(-1), lastPosition{0.0f, 0.0f}, lastMoveTime(0.0), buttonSlot(-1), selectedObject(-1),
      simulationMode(0), simulationSlot(-1), pickedPart(-1)
{
}

// The target, angles and bodyIndex keep their old values, so they count only while object is not
// -1. The button and simulation slots also stay.
void TouchState::Reset()
{
    mode = TouchMode::Idle;
    primarySlot = -1;
    secondSlot = -1;
    rotationSlot = -1;
    object = -1;
    slingshotIndex = -1;
}

} // namespace zq
