/*
 * Sets every field, so a fresh tutorial state starts switched off.
 */
#include "play/tutorial/TutorialState.h"

namespace zq
{

TutorialState::TutorialState() : active(false), handStateCount(0), controlledItemCount(0) {}

} // namespace zq
