#pragma once

#include "screens/menus/ChapterCompletionView.h"

namespace UI
{

// The chapter-completed screen's view: Next leads to the all-stars screen when that one is due too,
// else back to the chapter selection.
class ChapterCompleteView : public ChapterCompletionView
{
public:
    ChapterCompleteView();

    // Nothing: the view stays as it is while the next screen comes in.
    void Hide(bool animated) override;
    void ButtonPressed(int viewId) override;

private:
    bool ResolvesTargetsOnShow() const override { return false; }
    bool ShowsBonusItem() const override { return false; }
};

} // namespace UI
