#include "screens/ChapterCompleteScene.h"

namespace UI
{

ChapterCompleteScene::ChapterCompleteScene() : StandInScene(0xFFF9A825) {}

} // namespace UI
