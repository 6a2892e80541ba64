#include "screens/ComicScene.h"

namespace UI
{

ComicScene::ComicScene() : StandInScene(0xFFAD1457) {}

} // namespace UI
