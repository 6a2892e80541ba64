/*
 * Starts a button group in state 0 with null button pointers.
 */
#include "play/input/GameButtons.h"

namespace zq
{

GameButtons::GameButtons() : state(0), fading{}, opposite(nullptr), delayTimer(0.0f) {}

} // namespace zq
