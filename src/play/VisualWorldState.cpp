/*
 * Starts with no sparkle bursts counted and each sparkle slot value-initialised.
 */
#include "play/VisualWorldState.h"

namespace zq
{

VisualWorldState::VisualWorldState() : sparkleEffectCount(0), sparkleEffects{} {}

} // namespace zq
