#pragma once

#include "ui/scenes/AnimatorDelegate.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/EventHandler.h"
#include "ui/widgets/View.h"

namespace UI
{

class ScrollViewDelegate;

// Holds a larger content view at an offset and moves it with the finger: freely, with a short glide
// after the lift, or by whole pages with flicks, edge taps and a rubber band past the ends. Touches go on
// to the content's views until the finger has moved far enough to count as a drag.
class ScrollView : public View, public AnimatorDelegate
{
public:
    // The touch the scroll view follows.
    class TouchFilter
    {
    public:
        TouchFilter();

        void notifyTouch(const Event& event);
        void notifyMove(const Event& event);
        void notifyUp(const Event& event);
        void reset();
        bool isHandling() const { return m_touchDown.touchId != -1; }
        bool isHandling(const Event& event) const { return event.touchId == m_touchDown.touchId; }
        bool isDraging() const { return m_last.touchId != -1 && m_last.touchId == m_touchDown.touchId; }
        bool didTap() const { return m_didTap; }
        UIPoint getDrag() const;
        UIPoint getDragDiff() const { return m_dragDiff; }
        float getTouchTimeDiff() const { return m_timeDiff; }
        float getTouchTime() const { return static_cast<float>(m_last.timeStamp - m_touchDown.timeStamp); }
        UIPoint getTap() const;
        Event getTouchStartedEvent() const { return m_touchDown; }

    private:
        Event m_touchDown;
        Event m_last;
        float m_timeDiff;
        UIPoint m_dragDiff;
        bool m_didTap;
    };

    static constexpr float _kDecelerationDuration = 0.3f;
    static constexpr float _kTouchDetectionDistanceTreshold = 20.0f;
    static constexpr float _kFlickGestureTreshold = 1250.0f;
    static constexpr float _kTouchDetectionDurationTreshold = 10.0f;
    static constexpr float _kSubviewTouchFinishedDelay = 0.05f;

    ScrollView();

    void TouchesStarted(const Event& event) override;
    void TouchesFinishedInside(const Event& event) override;
    void TouchesFinishedOutside(const Event& event) override;
    void TouchesMovedInside(const Event& event) override;
    void TouchesMovedOutside(const Event& event) override;
    void TouchesMovedEnter(const Event& event) override;
    void TouchesMovedExit(const Event& event) override;
    // Goes to the content's views.
    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    // The view's keys, then "VerticalScrolling", "HorizontalScrolling" and "Paging".
    void Init(Containers::DataDictionary* settings) override;
    void Update(float dt) override;
    void AddSubview(View& child) override;
    void RemoveSubview(View& child) override;
    // Drops a half-finished touch; visibility stays as it is.
    void Show(bool animated) override;
    // Drops a half-finished touch and puts a paged view on its nearest page at once, a free one at 0.
    void Hide(bool animated) override;
    // Names the content view too: the name followed by "_ContentView".
    void SetViewName(const lang::String& name) override;
    lang::String GetName() const override;
    void TouchesCancel(const Event& event) override;
    void AnimationFinished(int id) override;

    void SetDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    void SetHorizontalScrolling(bool on) { m_horizontalScrolling = on; }
    void SetVerticalScrolling(bool on) { m_verticalScrolling = on; }
    void SetPaging(bool on) { m_paging = on; }
    // A negative width takes the scroll view's frame size.
    void SetPageSize(const UISize& size) { m_pageSize = size; }
    void setScrollingByTap(bool on) { m_scrollingByTap = on; }
    bool isScrollingByTap() const { return m_scrollingByTap; }
    void SetPageControlAreaLength(float length) { m_tapAreaLength = length; }
    void SetMaxRubberbandFactor(float factor) { m_maxRubberbandFactor = factor; }

    const UISize& GetContentSize() const { return m_contentSize; }
    const UIPoint& GetContentOffset() const { return m_contentOffset; }
    View& GetContentView() { return m_contentView; }
    const UIPadding& GetContentPadding() const { return m_contentPadding; }
    UISize GetPageSize() const;
    int GetNumberOfPages() const;
    int GetActivePage() const;

    void SetContentOffset(const UIPoint& offset, bool animated);
    void SetActivePage(int page, bool animated);
    void ScrollToNextPageInDirection(const UIPoint& velocity);
    void SetContentSize(const UISize& size);
    void SetContentPadding(const UIPadding& padding);

private:
    enum Forward
    {
        FORWARD_STARTED,
        FORWARD_MOVED,
        FORWARD_FINISHED,
        FORWARD_CANCEL
    };

    void SetUpContent();
    bool Follows(const Event& event) const;
    void ForwardEvent(Forward what, const Event& event);
    UIPoint ToOwnCoordinates(const UIPoint& position) const;
    bool InLeftZone(const UIPoint& p) const;
    bool InRightZone(const UIPoint& p) const;
    bool InTopZone(const UIPoint& p) const;
    bool InBottomZone(const UIPoint& p) const;
    bool InScrollingEdgeZone(const UIPoint& p) const;
    void HandleTapScrolling(const UIPoint& p);
    void EndDragScrolling();
    void StopOffsetAnimation();
    int AnimateContentTo(const UIPoint& position);

    TouchFilter m_touchFilter;
    bool m_forwarding;
    bool m_scrollingByTap;
    EventHandler m_eventHandler;
    View m_contentView;
    UISize m_contentSize;
    UIPoint m_contentOffset;
    UIPadding m_contentPadding;
    UIPoint m_lastReportedOffset;
    ScrollViewDelegate* m_delegate;
    bool m_horizontalScrolling;
    bool m_verticalScrolling;
    bool m_paging;
    UISize m_pageSize;
    float m_tapAreaLength;
    UIPoint m_velocity;
    int m_offsetAnimation;
    float m_maxRubberbandFactor;
};

} // namespace UI
