/*
 * Gives every field a defined value. The index of no object is -1 because 0 is a valid one;
 * pixelToMeters must be set before drawing, since the renderer divides by it.
 */
#include "play/render/GameRenderState.h"

namespace zq
{

GameRenderState::GameRenderState()
    : viewport{0.0f, 0.0f, 0.0f, 0.0f}, pixelToMeters(0.0f), backgroundSlide(0.0f), toolboxField(0.0f),
      toolboxAnimationValue(0.0f), drawToolbox(false), floorOffset(0.0f), selectionKind(0),
      selectedObject(-1), selectionPosition{0.0f, 0.0f}, selectionPhase(0.0f), manipulationScale(0.0f),
      ghostPlacement(false), spotlightValue(0.0f), spotlightAngle(0.0f), editor(false), buttonCount(0),
      buttons(nullptr)
{
}

} // namespace zq
