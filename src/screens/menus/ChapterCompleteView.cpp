/*
 * On Next, tries the all-stars screen first and falls back to the chapter selection.
 */
#include "screens/menus/ChapterCompleteView.h"

#include "screens/menus/ChapterCompletion.h"

namespace UI
{

ChapterCompleteView::ChapterCompleteView()
    : ChapterCompletionView("ChapterCompleteScene", "ChapterCompleteView")
{
}

void ChapterCompleteView::Hide(bool) {}

void ChapterCompleteView::ButtonPressed(int viewId)
{
    if (viewId != NextId() || !IsInteractable())
    {
        return;
    }
    if (!pushChapterAllStarsIfDue())
    {
        returnToChapterSelection();
    }
    Hide(true);
    // Hide does nothing in this class, so input is turned off here to ignore further presses.
    SetInteraction(false);
}

} // namespace UI
