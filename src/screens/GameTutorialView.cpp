/*
 * Switches interaction off after the base's Init, so that setup cannot override it.
 */
#include "screens/GameTutorialView.h"

namespace UI
{

void GameTutorialView::Init(const UIRect& frame)
{
    View::Init(frame);
    SetInteraction(false);
}

lang::String GameTutorialView::GetName() const
{
    return "GameTutorialView";
}

} // namespace UI
