/*
 * Starts as not returning from a level, until SetReturningFromGame changes it.
 */
#include "screens/ChapterSelectionScene.h"

namespace UI
{

ChapterSelectionScene::ChapterSelectionScene() : StandInScene(0xFF1565C0), m_returningFromGame(false) {}

} // namespace UI
