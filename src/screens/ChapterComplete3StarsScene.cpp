#include "screens/ChapterComplete3StarsScene.h"

namespace UI
{

ChapterComplete3StarsScene::ChapterComplete3StarsScene() : StandInScene(0xFFEF6C00) {}

} // namespace UI
