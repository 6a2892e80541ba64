#include "play/tutorial/TutorialUtils.h"

namespace zq
{

void TutorialUtils::Start(TutorialState&, GameState&) {}

void TutorialUtils::Update(float, TutorialState&, GameScreenState::Enum, GameState&, ActionQueue&) {}

void TutorialUtils::Stop(TutorialState&, GameState&) {}

} // namespace zq
