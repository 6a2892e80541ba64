/*
 * Draws the base view first and then the level's overlays, which are skipped without a context or
 * a level.
 */
#include "screens/editor/LevelOverlaysView.h"

#include "screens/SceneViewUtils.h"

namespace UI
{

LevelOverlaysView::LevelOverlaysView() : m_controller(nullptr)
{
    SetInteraction(false);
}

void LevelOverlaysView::Draw(gr::Context* context, UIRect screenRect)
{
    View::Draw(context, screenRect);
    if (context != nullptr)
    {
        SceneViewUtils::DrawLevelOverlays(m_controller, *context);
    }
}

} // namespace UI
