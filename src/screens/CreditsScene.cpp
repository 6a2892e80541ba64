#include "screens/CreditsScene.h"

namespace UI
{

CreditsScene::CreditsScene() : StandInScene(0xFF6A1B9A) {}

} // namespace UI
