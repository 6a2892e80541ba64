#pragma once

#include "screens/menus/ChapterCompletionView.h"

namespace UI
{

// The all-stars screen's view: Next leads back to the chapter selection.
class ChapterComplete3StarsView : public ChapterCompletionView
{
public:
    ChapterComplete3StarsView();

    // Takes no more input.
    void Hide(bool animated) override;
    void ButtonPressed(int viewId) override;

private:
    bool ResolvesTargetsOnShow() const override { return true; }
    bool ShowsBonusItem() const override { return true; }
};

} // namespace UI
