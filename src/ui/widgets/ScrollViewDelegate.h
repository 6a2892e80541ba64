#pragma once

namespace UI
{

// Hears, by the scroll view's id, when its content moves and when a glide or page turn starts and ends.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void ScrollViewStartedDecelerating(int viewId);
    virtual void ScrollViewFinishedDecelerating(int viewId);
    virtual void ScrollViewMoved(int viewId);
};

} // namespace UI
