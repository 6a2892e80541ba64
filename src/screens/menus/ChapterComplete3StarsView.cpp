/*
 * Closes the all-stars screen on Next, and only once: Hide turns input off, and a later press is
 * then dropped by the check in ButtonPressed.
 */
#include "screens/menus/ChapterComplete3StarsView.h"

#include "screens/menus/ChapterCompletion.h"

namespace UI
{

ChapterComplete3StarsView::ChapterComplete3StarsView()
    : ChapterCompletionView("ChapterComplete3StarsScene", "ChapterComplete3StarsView")
{
}

void ChapterComplete3StarsView::Hide(bool)
{
    SetInteraction(false);
}

void ChapterComplete3StarsView::ButtonPressed(int viewId)
{
    if (viewId != NextId() || !IsInteractable())
    {
        return;
    }
    returnToChapterSelection();
    Hide(true);
}

} // namespace UI
