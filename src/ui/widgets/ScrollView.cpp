/*
 * Scrolls a content view inside a frame by drag, flick or tap, freely or page by page. Callers'
 * subviews go into m_contentView, whose position is the negative of m_contentOffset. Normally the
 * offset leads, and Update clamps it and moves the content; while m_offsetAnimation is non-zero
 * the animator moves the content and Update reads the offset back. Touch handlers feed
 * m_touchFilter, shift the offset and record a velocity, which the release turns into a glide or a
 * page change. Touches are also forwarded to the content until a drag takes over.
 */
#include "ui/widgets/ScrollView.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "ui/scenes/AnimationParameters.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Scene.h"
#include "ui/widgets/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace UI
{

namespace
{

constexpr int GlideCurve = 2;

float Clamp(float value, float low, float high)
{
    return std::max(low, std::min(value, high));
}

float SquaredLength(const UIPoint& p)
{
    return p.x * p.x + p.y * p.y;
}

} // namespace

// ---- The followed touch

ScrollView::TouchFilter::TouchFilter() : m_timeDiff(0), m_dragDiff{0, 0}, m_didTap(false) {}

void ScrollView::TouchFilter::notifyTouch(const Event& event)
{
    if (event.kind != Event::KindTouch)
    {
        return;
    }
    m_touchDown = event;
    m_didTap = false;
    // Marks that no move has come yet, so the first notifyMove measures from the touch-down.
    m_last.touchId = -1;
}

void ScrollView::TouchFilter::notifyMove(const Event& event)
{
    if (event.kind != Event::KindTouch || !isHandling(event))
    {
        return;
    }
    const Event& previous = isDraging() ? m_last : m_touchDown;
    m_timeDiff = static_cast<float>(event.timeStamp - previous.timeStamp);
    m_dragDiff = {event.position.x - previous.position.x, event.position.y - previous.position.y};
    m_last = event;
}

// Only the IDs are cleared: the positions and times stay, so getDrag and getTap still describe the
// touch after its release.
void ScrollView::TouchFilter::notifyUp(const Event& event)
{
    if (event.kind != Event::KindTouch || !isHandling(event))
    {
        return;
    }
    m_last = event;
    m_didTap = true;
    m_last.touchId = -1;
    m_touchDown.touchId = -1;
}

void ScrollView::TouchFilter::reset()
{
    m_touchDown = Event();
    m_last = Event();
    m_timeDiff = 0;
    m_dragDiff = {0, 0};
    m_didTap = false;
}

UIPoint ScrollView::TouchFilter::getDrag() const
{
    return {m_last.position.x - m_touchDown.position.x, m_last.position.y - m_touchDown.position.y};
}

UIPoint ScrollView::TouchFilter::getTap() const
{
    return {(m_touchDown.position.x + m_last.position.x) * 0.5f,
            (m_touchDown.position.y + m_last.position.y) * 0.5f};
}

// ---- Set-up

ScrollView::ScrollView()
    : m_forwarding(false), m_scrollingByTap(false), m_contentSize{0, 0}, m_contentOffset{0, 0},
      m_contentPadding{0, 0, 0, 0}, m_lastReportedOffset{0, 0}, m_delegate(nullptr),
      m_horizontalScrolling(true), m_verticalScrolling(true), m_paging(false), m_pageSize{-1, -1},
      m_tapAreaLength(0), m_velocity{0, 0}, m_offsetAnimation(0), m_maxRubberbandFactor(1.0f)
{
    m_eventHandler.SetRootView(m_contentView);
}

void ScrollView::SetUpContent()
{
    if (m_contentSize.width == 0 || m_contentSize.height == 0)
    {
        m_contentSize = GetSize();
    }
    m_contentView.Init(UIRect{0, 0, m_contentSize.width, m_contentSize.height});
    // The base version is named because this class's AddSubview would add the content view to
    // itself.
    View::AddSubview(m_contentView);
    m_contentView.SetInteraction(false);
}

void ScrollView::Init(const UIRect& frame)
{
    View::Init(frame);
    SetUpContent();
}

// Settings must not be null. An absent key keeps the constructor's value: both directions on,
// paging off.
void ScrollView::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    SetUpContent();
    const struct
    {
        const char* key;
        bool ScrollView::*flag;
    } flags[] = {{"VerticalScrolling", &ScrollView::m_verticalScrolling},
                 {"HorizontalScrolling", &ScrollView::m_horizontalScrolling},
                 {"Paging", &ScrollView::m_paging}};
    for (const auto& flag : flags)
    {
        if (settings->ContainsKey(flag.key))
        {
            this->*flag.flag = settings->GetValueBool(flag.key);
        }
    }
}

void ScrollView::AddSubview(View& child)
{
    m_contentView.AddSubview(child);
}

void ScrollView::RemoveSubview(View& child)
{
    m_contentView.RemoveSubview(child);
}

void ScrollView::SetViewName(const lang::String& name)
{
    View::SetViewName(name);
    m_contentView.SetViewName(lang::Format("{0}_ContentView", name).format());
}

lang::String ScrollView::GetName() const
{
    return "ScrollView";
}

void ScrollView::Show(bool)
{
    m_touchFilter.reset();
}

void ScrollView::Hide(bool)
{
    m_touchFilter.reset();
    if (m_paging)
    {
        SetActivePage(GetActivePage(), false);
    }
    else
    {
        SetContentOffset({0, 0}, false);
    }
}

// ---- Pages

UISize ScrollView::GetPageSize() const
{
    // A negative width, as set by the constructor, makes the whole frame the page.
    return m_pageSize.width < 0 ? GetSize() : m_pageSize;
}

// Only whole pages count, along the horizontal axis when both directions are on: a content of 1000
// with pages of 300 gives 3. There is at least one page, also for a page length of 0.
int ScrollView::GetNumberOfPages() const
{
    const UISize page = GetPageSize();
    const float length = m_horizontalScrolling ? m_contentSize.width : m_contentSize.height;
    const float pageLength = m_horizontalScrolling ? page.width : page.height;
    if (!(pageLength > 0))
    {
        return 1;
    }
    return std::max(1, static_cast<int>(length / pageLength));
}

int ScrollView::GetActivePage() const
{
    const UISize page = GetPageSize();
    const float offset = m_horizontalScrolling ? m_contentOffset.x : m_contentOffset.y;
    const float pageLength = m_horizontalScrolling ? page.width : page.height;
    if (!(pageLength > 0))
    {
        return 0;
    }
    // Adding half a page rounds to the nearest: with pages of 300, an offset of 440 is page 1 and
    // 460 is page 2.
    const int active = static_cast<int>((offset + pageLength / 2) / pageLength);
    return std::max(0, std::min(active, GetNumberOfPages() - 1));
}

void ScrollView::SetActivePage(int page, bool animated)
{
    if (!m_paging)
    {
        return;
    }
    page = std::max(0, std::min(page, GetNumberOfPages() - 1));
    const UISize size = GetPageSize();
    UIPoint target = m_contentOffset;
    if (m_horizontalScrolling)
    {
        target.x = std::max(0.0f, std::min(m_contentSize.width, page * size.width));
    }
    else
    {
        target.y = std::max(0.0f, std::min(m_contentSize.height, page * size.height));
    }
    SetContentOffset(target, animated);
}

// The velocity is the finger's: moving right or down pulls the previous page in, so a positive
// speed goes back a page. Within the threshold the nearest page is taken, and SetActivePage clamps
// a page beyond either end.
void ScrollView::ScrollToNextPageInDirection(const UIPoint& velocity)
{
    const float v = m_horizontalScrolling ? velocity.x : velocity.y;
    int page = GetActivePage();
    if (v > _kFlickGestureTreshold)
    {
        --page;
    }
    else if (v < -_kFlickGestureTreshold)
    {
        ++page;
    }
    SetActivePage(page, true);
}

// ---- Offset and size

int ScrollView::AnimateContentTo(const UIPoint& position)
{
    // Starts from the content's current values, so that the other animated values stay as they
    // are. The position is the content view's, with the opposite sign of an offset.
    AnimationParameters parameters = Animator::CurrentValues(m_contentView);
    parameters.x = position.x;
    parameters.y = position.y;
    parameters.curve = GlideCurve;
    parameters.duration = _kDecelerationDuration;
    parameters.repeat = 1;
    return Animator::Instance()->Animate(&m_contentView, parameters, this);
}

void ScrollView::StopOffsetAnimation()
{
    if (m_offsetAnimation != 0 && Animator::Instance()->CancelAnimation(m_offsetAnimation))
    {
        // Reports the end by hand, so the delegate hears of a glide cut short as of one that ran
        // out.
        AnimationFinished(m_offsetAnimation);
    }
    m_offsetAnimation = 0;
}

void ScrollView::SetContentOffset(const UIPoint& offset, bool animated)
{
    if (animated)
    {
        // m_contentOffset is left alone here; Update brings it along with the moving content.
        m_offsetAnimation = AnimateContentTo({-offset.x, -offset.y});
        return;
    }
    // Must come first: with an animation ID still set, the next Update would overwrite the offset
    // with the content's position.
    StopOffsetAnimation();
    m_contentOffset = offset;
}

void ScrollView::SetContentSize(const UISize& size)
{
    if (size.width == m_contentSize.width && size.height == m_contentSize.height)
    {
        return;
    }
    if (m_offsetAnimation != 0)
    {
        StopOffsetAnimation();
        if (m_paging)
        {
            SetActivePage(GetActivePage(), true);
        }
    }
    m_contentView.SetFrame({m_contentPadding.left, m_contentPadding.top, size.width, size.height});
    m_contentSize = size;
}

void ScrollView::SetContentPadding(const UIPadding& padding)
{
    m_contentPadding = padding;
    SetContentSize(m_contentSize);
}

void ScrollView::AnimationFinished(int)
{
    m_offsetAnimation = 0;
    if (m_delegate)
    {
        m_delegate->ScrollViewFinishedDecelerating(GetID());
    }
}

void ScrollView::Update(float dt)
{
    View::Update(dt);
    if (m_offsetAnimation != 0)
    {
        m_contentOffset = {-m_contentView.GetPosition().x, -m_contentView.GetPosition().y};
    }
    if (m_paging)
    {
        const UISize page = GetPageSize();
        // Paging allows an overscroll of up to half a page times the factor: pages 300 wide and a
        // factor of 1 give 150, so a content 900 wide ranges from -150 to 750.
        const float band = page.width * m_maxRubberbandFactor * 0.5f;
        if (m_horizontalScrolling)
        {
            m_contentOffset.x = Clamp(m_contentOffset.x, -band, m_contentSize.width - page.width + band);
        }
        else if (m_verticalScrolling)
        {
            m_contentOffset.y = Clamp(m_contentOffset.y, -band, m_contentSize.height - page.height + band);
        }
    }
    else
    {
        if (m_horizontalScrolling)
        {
            // No overscroll without paging: a content of 1000 in a frame of 400 stops at 600, and
            // one smaller than the frame stays at 0. A glide aimed past the end is held here too.
            m_contentOffset.x =
                Clamp(m_contentOffset.x, 0, std::max(0.0f, m_contentSize.width - GetSize().width));
        }
        if (m_verticalScrolling)
        {
            m_contentOffset.y =
                Clamp(m_contentOffset.y, 0, std::max(0.0f, m_contentSize.height - GetSize().height));
        }
    }
    m_contentView.SetFrame(
        {-m_contentOffset.x, -m_contentOffset.y, m_contentSize.width, m_contentSize.height});
    if (m_delegate &&
        (m_contentOffset.x != m_lastReportedOffset.x || m_contentOffset.y != m_lastReportedOffset.y))
    {
        m_delegate->ScrollViewMoved(GetID());
    }
    m_lastReportedOffset = m_contentOffset;
}

// ---- Touches

bool ScrollView::Follows(const Event& event) const
{
    return m_touchFilter.isHandling() && m_touchFilter.isHandling(event);
}

UIPoint ScrollView::ToOwnCoordinates(const UIPoint& position) const
{
    const UIPoint global = GetGlobalPosition();
    return {position.x - global.x, position.y - global.y};
}

// Zones include their borders: with a tap length of 50 in a frame 400 wide, left covers 0 to 50
// and right 350 to 400.
bool ScrollView::InLeftZone(const UIPoint& p) const
{
    return p.x >= 0 && p.x <= m_tapAreaLength && p.y >= 0 && p.y <= GetSize().height;
}

bool ScrollView::InRightZone(const UIPoint& p) const
{
    return p.x >= GetSize().width - m_tapAreaLength && p.x <= GetSize().width && p.y >= 0 &&
           p.y <= GetSize().height;
}

bool ScrollView::InTopZone(const UIPoint& p) const
{
    return p.y >= 0 && p.y <= m_tapAreaLength && p.x >= 0 && p.x <= GetSize().width;
}

bool ScrollView::InBottomZone(const UIPoint& p) const
{
    return p.y >= GetSize().height - m_tapAreaLength && p.y <= GetSize().height && p.x >= 0 &&
           p.x <= GetSize().width;
}

bool ScrollView::InScrollingEdgeZone(const UIPoint& p) const
{
    if (m_horizontalScrolling)
    {
        return InLeftZone(p) || InRightZone(p);
    }
    return m_verticalScrolling && (InTopZone(p) || InBottomZone(p));
}

void ScrollView::ForwardEvent(Forward what, const Event& event)
{
    Event converted = event;
    const Scene* const scene = GetParentScene();
    const UIPoint root = scene && scene->GetView() ? scene->GetView()->GetGlobalPosition() : UIPoint{0, 0};
    const UIPoint content = m_contentView.GetGlobalPosition();
    // From the scene view's coordinates to the content's, which takes the scroll position in: an x
    // of 120 with the scene view at 10 and the content at -300 becomes 430. Without a scene view
    // its origin counts as 0.
    converted.position = {event.position.x + root.x - content.x, event.position.y + root.y - content.y};
    SetInteraction(false);
    switch (what)
    {
    case FORWARD_STARTED:
        m_eventHandler.TouchesStarted(converted);
        break;
    case FORWARD_MOVED:
        m_eventHandler.TouchesMoved(converted);
        break;
    case FORWARD_FINISHED:
        m_eventHandler.TouchesFinished(converted);
        break;
    case FORWARD_CANCEL:
        m_eventHandler.TouchesCancel(converted);
        break;
    }
    SetInteraction(true);
}

void ScrollView::TouchesStarted(const Event& event)
{
    if (m_touchFilter.isHandling())
    {
        return;
    }
    m_touchFilter.notifyTouch(event);
    // A touch in an edge zone is kept for tap scrolling, so the views beneath do not react to it.
    m_forwarding = !(m_scrollingByTap && InScrollingEdgeZone(ToOwnCoordinates(event.position)));
    if (m_forwarding)
    {
        ForwardEvent(FORWARD_STARTED, event);
    }
    if (m_offsetAnimation != 0)
    {
        StopOffsetAnimation();
    }
}

void ScrollView::TouchesMovedInside(const Event& event)
{
    if (!Follows(event))
    {
        return;
    }
    m_touchFilter.notifyMove(event);
    if (m_forwarding)
    {
        const bool locked = m_contentSize.width == m_contentView.GetSize().width &&
                            m_contentSize.height == m_contentView.GetSize().height &&
                            m_maxRubberbandFactor == 0;
        const float threshold = _kTouchDetectionDistanceTreshold * _kTouchDetectionDistanceTreshold;
        // Past the threshold the touch is a drag: the content gets a cancel, so that a pressed
        // view can let go, and nothing more of this touch. Squares are compared to avoid a root.
        if (SquaredLength(m_touchFilter.getDrag()) > threshold && !locked)
        {
            ForwardEvent(FORWARD_CANCEL, event);
            m_forwarding = false;
        }
        else
        {
            ForwardEvent(FORWARD_MOVED, event);
        }
    }
    // A move at the same time stamp as the last keeps the last speed.
    const float time = m_touchFilter.getTouchTimeDiff();
    const UIPoint diff = m_touchFilter.getDragDiff();
    if (m_horizontalScrolling)
    {
        // The offset runs against the finger and the velocity with it: a move of 12 in a time of
        // 0.5 lowers the offset by 12 and sets a speed of 24. Update does the clamping.
        m_contentOffset.x -= diff.x;
        if (time > 0)
        {
            m_velocity.x = diff.x / time;
        }
    }
    if (m_verticalScrolling)
    {
        m_contentOffset.y -= diff.y;
        if (time > 0)
        {
            m_velocity.y = diff.y / time;
        }
    }
}

void ScrollView::TouchesMovedOutside(const Event& event)
{
    TouchesMovedInside(event);
}

void ScrollView::TouchesMovedEnter(const Event&) {}

void ScrollView::TouchesMovedExit(const Event&) {}

void ScrollView::TouchesFinishedInside(const Event& event)
{
    if (!Follows(event))
    {
        if (m_offsetAnimation == 0 && m_paging)
        {
            SetActivePage(GetActivePage(), true);
        }
        return;
    }
    // Comes before the tap test, which reads the release position and time.
    m_touchFilter.notifyUp(event);
    const float threshold = _kTouchDetectionDistanceTreshold * _kTouchDetectionDistanceTreshold;
    const bool tap = m_touchFilter.getTouchTime() < _kTouchDetectionDurationTreshold &&
                     SquaredLength(m_touchFilter.getDrag()) < threshold;
    if (tap)
    {
        // The small movement within a tap must not count as a flick.
        m_velocity = {0, 0};
    }
    if (tap && m_scrollingByTap)
    {
        HandleTapScrolling(ToOwnCoordinates(m_touchFilter.getTap()));
    }
    else
    {
        EndDragScrolling();
    }
    if (m_forwarding)
    {
        ForwardEvent(FORWARD_FINISHED, event);
    }
}

void ScrollView::TouchesFinishedOutside(const Event& event)
{
    TouchesFinishedInside(event);
}

void ScrollView::TouchesCancel(const Event& event)
{
    if (!Follows(event))
    {
        return;
    }
    if (m_forwarding)
    {
        ForwardEvent(FORWARD_CANCEL, event);
    }
    // After the reset the drag is zero, so EndDragScrolling sees no far drag and a paging view
    // goes by the velocity.
    m_touchFilter.reset();
    EndDragScrolling();
}

bool ScrollView::KeyDown(const Event& event)
{
    return m_eventHandler.KeyPressed(event);
}

void ScrollView::HandleTapScrolling(const UIPoint& p)
{
    if (!m_paging || !m_scrollingByTap)
    {
        return;
    }
    int page = GetActivePage();
    if (m_horizontalScrolling)
    {
        // The left zone is tested first, so it wins where the zones overlap; a tap between them
        // settles on the current page.
        page += InLeftZone(p) ? -1 : InRightZone(p) ? 1 : 0;
    }
    else if (m_verticalScrolling)
    {
        page += InTopZone(p) ? -1 : InBottomZone(p) ? 1 : 0;
    }
    SetActivePage(std::max(0, std::min(page, GetNumberOfPages() - 1)), true);
}

void ScrollView::EndDragScrolling()
{
    if (m_paging)
    {
        const UIPoint drag = m_touchFilter.getDrag();
        const UISize page = GetPageSize();
        // A drag over more than half a page has already made the neighbour the nearest page, so
        // the velocity is dropped; adding the flick would skip one. With pages of 300, a drag of
        // -180 from offset 0 gives offset 180, which is page 1, and a flick would make it 2.
        const bool farDrag = m_horizontalScrolling
                                 ? std::fabs(drag.x) > page.width / 2
                                 : m_verticalScrolling && std::fabs(drag.y) > page.height / 2;
        ScrollToNextPageInDirection(farDrag ? UIPoint{0, 0} : m_velocity);
    }
    else
    {
        // Limits the glide to one frame size per unit of time: a speed of 900 in a frame 400 wide
        // counts as 400.
        m_velocity = {Clamp(m_velocity.x, -GetSize().width, GetSize().width),
                      Clamp(m_velocity.y, -GetSize().height, GetSize().height)};
        const UIPoint at = m_contentView.GetPosition();
        m_offsetAnimation = AnimateContentTo(
            {at.x + m_velocity.x * _kDecelerationDuration, at.y + m_velocity.y * _kDecelerationDuration});
    }
    // Otherwise the next touch, if held still and then released, would glide with the old speed.
    m_velocity = {0, 0};
    if (m_delegate)
    {
        m_delegate->ScrollViewStartedDecelerating(GetID());
    }
}

} // namespace UI
