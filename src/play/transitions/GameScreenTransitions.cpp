/*
 * Builds the transitions; the marker item is cleared here because Reset leaves it alone.
 */
#include "play/transitions/GameScreenTransitions.h"

#include "play/transitions/GameScreenTransitionsUtils.h"

namespace zq
{

GameScreenTransitions::GameScreenTransitions() : markerItem(0), markerAngle(0.0f)
{
    GameScreenTransitionsUtils::Reset(*this);
}

} // namespace zq
