/*
 * Starts the presentation state from zero; the empty braces matter for the arrays, since plain
 * members such as a star's frameTimer and frame would otherwise hold indeterminate values.
 */
#include "world/records/VisualWorldState.h"

namespace zq
{

VisualWorldState::VisualWorldState()
    : itemMarkerCount(0), markerCount(0), shownCount(0), presentationFinished(0), presentationValue1(0.0f),
      presentationValue2(0.0f), presentationValue3(0.0f), markers{}, markerElapsed(0.0f),
      lastStrokeTime(0.0f), handSlotCount(0), handSlots{}, handHighlightKind(0), levelCompletedEffect{},
      confettiQuadCount(0), confettiVertices{}, confettiIndices{}, stars{},
      sparkleEffectCount(0), sparkleEffects{}, sparkleQuadCount(0), sparkleVertices{}, sparkleIndices{}
{
}

} // namespace zq
