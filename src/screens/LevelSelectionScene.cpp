#include "screens/LevelSelectionScene.h"

namespace UI
{

LevelSelectionScene::LevelSelectionScene() : StandInScene(0xFF00838F) {}

} // namespace UI
