/*
 * Holds the tree of widgets and does the work common to them: reading settings, passing updates
 * and keys down, drawing, layout and hit tests. Positions are relative to the parent, so drawing
 * and point conversion add them up along the parent chain. Later entries in a subview list are
 * drawn over earlier ones, and input therefore walks the lists backwards. Layout resolves anchor
 * names to views, places those targets first and then the view itself. Views point at each other
 * without owning one another, so each link has a back list that the destructor uses to clear it.
 */
#include "ui/widgets/View.h"

#include "Containers/DataDictionary.h"
#include "gr/Context.h"
#include "gr/Rect.h"
#include "gr/RenderState2D.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/EventHandler.h"
#include "ui/widgets/ViewEnvironment.h"

#include <cmath>

namespace UI
{

int View::_idCounter = 1000;
// The outermost UpdateViewAnchors call raises this number, and a view that has been placed
// remembers it. New views hold -1, so their first pass places them.
int View::s_layoutPass = 0;
int View::s_layoutDepth = 0;

namespace
{

// The far corners of a clip rectangle that clips nothing.
const float NoClip = 10000.0f;

float screenWidth()
{
    return ViewEnvironment::Get().NativeScreenSize().width;
}

float screenHeight()
{
    return ViewEnvironment::Get().NativeScreenSize().height;
}

// ---- Settings

// A float setting, or the fallback when it is absent or not a finite number.
float floatOr(const Containers::DataDictionary& settings, const char* key, float fallback)
{
    if (!settings.ContainsKey(key))
    {
        return fallback;
    }
    const float value = settings.GetValueFloat(key);
    return std::isfinite(value) ? value : fallback;
}

float integerOr(const Containers::DataDictionary& settings, const char* key, float fallback)
{
    // The setting is read as a whole number and widened to float, so it needs no check for finite
    // values.
    return settings.ContainsKey(key) ? static_cast<float>(settings.GetValueInteger(key)) : fallback;
}

lang::String stringOr(const Containers::DataDictionary* settings, const char* key)
{
    // A null dictionary counts as an absent key, so callers can pass on the result of dictionaryOf
    // unchecked.
    return settings && settings->ContainsKey(key) ? settings->GetValueString(key) : lang::String();
}

const Containers::DataDictionary* dictionaryOf(const Containers::DataDictionary* settings, const char* key)
{
    // Null in gives null out, which lets Init look up Anchor, H and View in turn without a test at
    // each step.
    return settings && settings->ContainsKey(key) ? settings->GetValueDictionary(key) : nullptr;
}

unsigned int channel(const Containers::DataDictionary& color, const char* key)
{
    // The mask keeps a value from spilling into the neighbouring channels: 256 becomes 0 and -1
    // becomes 255.
    return static_cast<unsigned int>(color.GetValueInteger(key)) & 0xFFu;
}

// ---- Lists

void removeFrom(lang::Array<View*>& list, const View* view)
{
    for (int i = list.size() - 1; i >= 0; --i)
    {
        // Stopping at the first match is enough, since AddSubview and addOnce keep duplicates out
        // of these lists.
        if (list[i] == view)
        {
            list.remove(i);
            return;
        }
    }
}

void addOnce(lang::Array<View*>& list, View* view)
{
    if (list.indexOf(view) < 0)
    {
        list.add(view);
    }
}

// ---- Placement along one axis

// The anchor words of either side, as one axis sees them.
enum Edge
{
    NO_EDGE,
    START,
    MIDDLE,
    END,
    PIVOT
};

Edge horizontalEdge(int anchor)
{
    switch (anchor)
    {
    case UIAnchor::LEFT:
        return START;
    case UIAnchor::HCENTER:
        return MIDDLE;
    case UIAnchor::RIGHT:
        return END;
    case UIAnchor::HPIVOT:
        return PIVOT;
    default:
        return NO_EDGE;
    }
}

Edge verticalEdge(int anchor)
{
    switch (anchor)
    {
    case UIAnchor::TOP:
        return START;
    case UIAnchor::VCENTER:
        return MIDDLE;
    case UIAnchor::BOTTOM:
        return END;
    // The baseline is treated as the pivot, so text is lined up through its view's pivot.
    case UIAnchor::VPIVOT:
    case UIAnchor::BASELINE:
        return PIVOT;
    default:
        return NO_EDGE;
    }
}

// A view's values along one axis, with its target's.
struct Axis
{
    Edge own;
    Edge target;
    // The target is a view other than the parent: its padded frame's start and length, and its pivot.
    bool sibling;
    float targetStart;
    float targetLength;
    float targetPivot;
    // The screen's length, or the parent's when the parent is the target.
    float reference;
    // The aspect correction of relative offsets against a target.
    float factor;
    bool relative;
    // Percent of the reference length.
    float percent;
    float position;
    float length;
    float pivot;
    float padStart;
    float padEnd;
};

// The point the view is placed against.
float referenceOf(const Axis& a)
{
    // A sibling starting at 100 with length 50 gives 100, 125 or 150 for start, middle and end.
    // The parent or the screen, with length 400, gives 0, 200 or 400, because the view's
    // coordinates begin there.
    switch (a.target)
    {
    case START:
        return a.sibling ? a.targetStart : 0.0f;
    case MIDDLE:
        return a.sibling ? a.targetStart + a.targetLength * 0.5f : a.reference * 0.5f;
    case END:
        return a.sibling ? a.targetStart + a.targetLength : a.reference;
    case PIVOT:
        return a.sibling ? a.targetPivot : 0.0f;
    // With no target edge, position 20 and an own END on a reference of 480 give 500. A relative
    // view leaves its position out here, because placed adds the percent itself.
    default:
        // Settings' positions are offsets from the anchor point on the screen.
        return (a.relative ? 0.0f : a.position) + (a.own == MIDDLE ? a.reference * 0.5f
                                                   : a.own == END  ? a.reference
                                                                   : 0.0f);
    }
}

// Where the view's start goes.
float placed(const Axis& a)
{
    const float ref = referenceOf(a);
    const float unit = a.reference / 100.0f;
    switch (a.own)
    {
    // A positive percent moves the view inwards from either side. With reference 400, length 100,
    // 5 percent, factor 1 and no padding, START against 0 gives 20 and END against 400 gives 400 -
    // 100 - 20 = 280.
    case START:
        return a.relative ? ref + unit * (a.percent * a.factor) + a.padStart : ref;
    // Middle and pivot placement leave the aspect factor out; it scales offsets from the two
    // edges.
    case MIDDLE:
        return a.relative ? ref - a.length * 0.5f + unit * a.percent + (a.padEnd - a.padStart) * 0.5f
                          : ref - (a.length + a.padEnd) * 0.5f;
    case END:
        return a.relative ? ref - a.length - unit * (a.percent * a.factor) - a.padEnd
                          : ref - (a.length + a.padEnd);
    case PIVOT:
        return a.relative ? ref - a.pivot + unit * a.percent + (a.padEnd - a.padStart) * 0.5f
                          : ref + (a.pivot - (a.length + a.padEnd)) * 0.5f;
    // A view that is not relative and has no edge of its own or of a target on this axis gets its
    // current position back, so anchoring one axis leaves the other where it was.
    default:
        return ref;
    }
}

} // namespace

// ---- Life

View::View()
    : m_angle(0.0f), m_scale(1.0f), m_alpha(1.0f), m_position{0.0f, 0.0f}, m_size{0.0f, 0.0f},
      m_backgroundColor(0), m_parentView(nullptr), m_parentScene(nullptr), m_pivot{0.0f, 0.0f},
      m_clipSubviews(false), m_padding{0.0f, 0.0f, 0.0f, 0.0f}, m_ownAnchor{0, 0}, m_targetAnchor{0, 0},
      m_horizontalTarget(nullptr), m_verticalTarget(nullptr), m_relativeX(false), m_relativeY(false),
      m_relativeWidth(false),
      m_relativeHeight(false), m_relativePosition{0.0f, 0.0f}, m_relativeSize{0.0f, 0.0f}, m_id(_idCounter++),
      m_visible(true), m_interactive(true), m_resolvingAnchors(false), m_placedInPass(-1)
{
}

View::View(Scene* scene) : View()
{
    m_parentScene = scene;
    m_viewName = "DefaultName";
}

// Clears each pointer to this view that the lists know of, in parents, children and anchored
// views, then drops its animations and touches. Without this they would be left pointing at a
// destroyed object.
View::~View()
{
    // A view can be listed by an earlier parent too (AddSubview does not take it out of one).
    for (View* const parent : m_listedIn)
    {
        removeFrom(parent->m_subviews, this);
    }
    for (View* const child : m_subviews)
    {
        removeFrom(child->m_listedIn, this);
        // A child that has since been added to another parent keeps that parent and its scene.
        if (child->m_parentView == this)
        {
            Detach(*child);
        }
    }
    for (View* const anchored : m_anchoredViews)
    {
        // The slots are cleared directly because CacheTarget would remove entries from
        // m_anchoredViews while this loop walks it. The target names stay, so a later layout can
        // look for another view with that name.
        if (anchored->m_horizontalTarget == this)
        {
            anchored->m_horizontalTarget = nullptr;
        }
        if (anchored->m_verticalTarget == this)
        {
            anchored->m_verticalTarget = nullptr;
        }
    }
    // When both sides share one target, the first call leaves the back list alone since the
    // vertical side still uses it, and the second call removes the entry.
    CacheTarget(m_horizontalTarget, nullptr);
    CacheTarget(m_verticalTarget, nullptr);
    Animator::DropAnimationsOf(*this);
    EventHandler::DropTouchesOf(*this);
}

// ---- Touches and keys

void View::TouchesStarted(const Event&) {}
void View::TouchesFinishedInside(const Event&) {}
void View::TouchesFinishedOutside(const Event&) {}
void View::TouchesMovedInside(const Event&) {}
void View::TouchesMovedOutside(const Event&) {}
void View::TouchesMovedEnter(const Event&) {}
void View::TouchesMovedExit(const Event&) {}
void View::TouchesCancel(const Event&) {}

// Offers the key to the topmost subview first and stops at the first one that takes it. A hidden
// or non-interactive subview shuts out its whole branch.
bool View::KeyDown(const Event& event)
{
    for (int i = m_subviews.size() - 1; i >= 0; --i)
    {
        // A subview's handler may remove views from the list, so the index is checked again and
        // counts down until it is inside the list.
        if (i >= m_subviews.size())
        {
            continue;
        }
        View* const subview = m_subviews[i];
        if (subview->m_interactive && subview->m_visible && subview->KeyDown(event))
        {
            return true;
        }
    }
    return false;
}

// ---- Set-up and the frame

void View::Init(const UIRect& frame)
{
    SetFrame(frame);
}

// Keys that are absent leave the current position, size and colour alone, so defaults set before
// this call survive.
void View::Init(Containers::DataDictionary* settings)
{
    if (!settings)
    {
        return;
    }
    const Containers::DataDictionary* const color = dictionaryOf(settings, "BackgroundColor");
    // A colour lacking one of its four channels is ignored as a whole.
    if (color && color->ContainsKey("R") && color->ContainsKey("G") && color->ContainsKey("B") &&
        color->ContainsKey("A"))
    {
        // Alpha goes in the top byte: A 255, R 255, G 128 and B 0 give 0xFFFF8000.
        SetBackgroundColor(channel(*color, "A") << 24 | channel(*color, "R") << 16 |
                           channel(*color, "G") << 8 | channel(*color, "B"));
    }

    m_position.x = integerOr(*settings, "X", m_position.x);
    m_position.y = integerOr(*settings, "Y", m_position.y);
    m_size.width = integerOr(*settings, "W", m_size.width);
    m_size.height = integerOr(*settings, "H", m_size.height);

    if (const Containers::DataDictionary* const relative = dictionaryOf(settings, "Relative"))
    {
        // The flags must be set before the two calls below, which write a position or size just
        // for flagged axes. The 0 passed for an absent key therefore moves nothing.
        SetRelative(relative->ContainsKey("X"), relative->ContainsKey("Y"), relative->ContainsKey("W"),
                    relative->ContainsKey("H"));
        SetRelativePosition({floatOr(*relative, "X", 0.0f), floatOr(*relative, "Y", 0.0f)});
        SetRelativeSize({floatOr(*relative, "W", 0.0f), floatOr(*relative, "H", 0.0f)});
        if (const Containers::DataDictionary* const padding = dictionaryOf(relative, "Padding"))
        {
            SetRelativePadding({floatOr(*padding, "Left", 0.0f), floatOr(*padding, "Right", 0.0f),
                                floatOr(*padding, "Top", 0.0f), floatOr(*padding, "Bottom", 0.0f)});
        }
    }

    // Read after the relative padding, so when both are given this one replaces all four sides.
    if (const Containers::DataDictionary* const padding = dictionaryOf(settings, "Padding"))
    {
        SetPadding({integerOr(*padding, "Left", 0.0f), integerOr(*padding, "Right", 0.0f),
                    integerOr(*padding, "Top", 0.0f), integerOr(*padding, "Bottom", 0.0f)});
    }

    if (const Containers::DataDictionary* const anchor = dictionaryOf(settings, "Anchor"))
    {
        const Containers::DataDictionary* const h = dictionaryOf(anchor, "H");
        const Containers::DataDictionary* const v = dictionaryOf(anchor, "V");
        const Containers::DataDictionary* const hView = dictionaryOf(h, "View");
        const Containers::DataDictionary* const vView = dictionaryOf(v, "View");
        // Just the names are stored here. They are looked up during layout, so a target may be
        // added to the tree after this view is set up.
        SetViewAnchor(UIAnchor::fromString(stringOr(h, "Self"), stringOr(v, "Self")),
                      UIAnchor::fromString(stringOr(hView, "Target"), stringOr(vView, "Target")),
                      stringOr(hView, "Name"), stringOr(vView, "Name"));
    }
}

void View::UpdateLocale()
{
    for (int i = 0; i < m_subviews.size(); ++i)
    {
        m_subviews[i]->UpdateLocale();
    }
}

void View::Draw(gr::Context*, UIRect) {}

void View::Update(float dt)
{
    // The size is read again at each step, so a subview's Update can change the list without
    // leaving an iterator that is no longer valid.
    for (int i = 0; i < m_subviews.size(); ++i)
    {
        m_subviews[i]->Update(dt);
    }
}

// ---- The tree

void View::AddSubview(View& child)
{
    if (m_subviews.indexOf(&child) >= 0)
    {
        return;
    }
    // The latest parent to add a child becomes the one used for positions, alpha and clipping.
    child.m_parentView = this;
    m_subviews.add(&child);
    addOnce(child.m_listedIn, this);
    child.m_parentScene = m_parentScene;
    // The child may bring a subtree built before it was attached, and those views need the scene
    // too.
    child.UpdateParentScenes(m_parentScene);
}

void View::RemoveSubview(View& child)
{
    removeFrom(m_subviews, &child);
    removeFrom(child.m_listedIn, this);
    Detach(child);
}

// Takes apart the whole subtree, not just the first level, and deletes none of the views.
void View::ClearSubviews()
{
    for (int i = 0; i < m_subviews.size(); ++i)
    {
        View* const child = m_subviews[i];
        child->m_parentView = nullptr;
        removeFrom(child->m_listedIn, this);
        child->ClearSubviews();
    }
    // The list is emptied after the loop, which edits the children's lists and not this one, so
    // the indices hold throughout.
    m_subviews.clear();
}

void View::RemoveFromParentView()
{
    if (m_parentView)
    {
        m_parentView->RemoveSubview(*this);
    }
}

void View::UpdateParentScenes(Scene* scene)
{
    for (View* const child : m_subviews)
    {
        child->m_parentScene = scene;
        child->UpdateParentScenes(scene);
    }
}

// Clears the child's upward links and the scene of its subtree. Taking it out of the subview list
// is left to the caller, because the destructor calls this while walking that list.
void View::Detach(View& child)
{
    child.m_parentView = nullptr;
    child.m_parentScene = nullptr;
    child.UpdateParentScenes(nullptr);
}

// ---- Properties

void View::Show(bool)
{
    SetVisible(true);
}

void View::Hide(bool)
{
    SetVisible(false);
}

void View::SetScale(float scale)
{
    m_scale = scale;
}

void View::SetAlpha(float alpha)
{
    m_alpha = alpha;
}

void View::SetBackgroundColor(unsigned int color)
{
    m_backgroundColor = color;
}

void View::SetAngle(float angle)
{
    m_angle = angle;
}

void View::SetFrame(const UIRect& frame)
{
    SetPosition({frame.x, frame.y});
    // Goes through the virtual SetSize, so subclasses that lay out their contents there follow the
    // new frame.
    SetSize({frame.width, frame.height});
}

void View::SetCenter(const UIPoint& center)
{
    // The centre is in the parent's coordinates and the size is taken unscaled: centre 50 with
    // width 25 gives 37.5, rounded up to 38.
    SetPosition({std::ceil(center.x - m_size.width / 2.0f), std::ceil(center.y - m_size.height / 2.0f)});
}

void View::SetPivot(const UIPoint& pivot)
{
    m_pivot = {std::ceil(pivot.x), std::ceil(pivot.y)};
}

void View::SetVisible(bool visible)
{
    m_visible = visible;
}

void View::SetInteraction(bool interactive)
{
    m_interactive = interactive;
}

void View::SetClipSubviews(bool clip)
{
    m_clipSubviews = clip;
}

void View::SetPosition(const UIPoint& position)
{
    // Rounds up, towards zero for negative values: 10.2 becomes 11 and -10.7 becomes -10.
    m_position = {std::ceil(position.x), std::ceil(position.y)};
}

void View::SetSize(const UISize& size)
{
    // Rounds to the nearest whole number with halves going up, so 10.4 becomes 10 and 10.5 becomes
    // 11.
    m_size = {std::floor(size.width + 0.5f), std::floor(size.height + 0.5f)};
}

void View::SetPadding(const UIPadding& padding)
{
    m_padding = padding;
}

void View::SetRelativePadding(const UIPadding& percent)
{
    const float w = screenWidth() / 100.0f;
    const float h = screenHeight() / 100.0f;
    // The percentages are turned into lengths once, here, so a later change of screen size does
    // not reach the padding until this is called again.
    m_padding = {percent.left * w, percent.right * w, percent.top * h, percent.bottom * h};
}

void View::SetViewAnchor(const UIAnchor& own, const UIAnchor& target, lang::String horizontalTarget,
                         lang::String verticalTarget)
{
    m_ownAnchor = own;
    m_targetAnchor = target;
    m_horizontalTargetName = horizontalTarget;
    m_verticalTargetName = verticalTarget;
}

void View::SetRelative(bool x, bool y, bool width, bool height)
{
    m_relativeX = x;
    m_relativeY = y;
    m_relativeWidth = width;
    m_relativeHeight = height;
}

void View::SetRelativePosition(const UIPoint& percent)
{
    // The percent is kept for every axis because PlaceByAnchors reads it later, while the position
    // changes on flagged axes alone: 25 percent of a 480 wide screen gives 120.
    m_relativePosition = percent;
    if (m_relativeX)
    {
        m_position.x = screenWidth() / 100.0f * percent.x;
    }
    if (m_relativeY)
    {
        m_position.y = screenHeight() / 100.0f * percent.y;
    }
}

void View::SetRelativeSize(const UISize& percent)
{
    m_relativeSize = percent;
    if (m_relativeWidth)
    {
        m_size.width = screenWidth() / 100.0f * percent.width;
    }
    if (m_relativeHeight)
    {
        m_size.height = screenHeight() / 100.0f * percent.height;
    }
}

void View::SetViewName(const lang::String& name)
{
    m_viewName = name;
}

lang::String View::GetName() const
{
    return m_viewName;
}

bool View::IsPointInView(const UIPoint& point) const
{
    // The point is in the view's own unscaled coordinates. Both edges count as inside, so two
    // views that touch share their common edge.
    return point.x >= 0.0f && point.x <= m_size.width && point.y >= 0.0f && point.y <= m_size.height;
}

// ---- Derived values

UIPoint View::GetCenter() const
{
    // Measured from the view's own corner, unlike the point that SetCenter takes.
    return {std::ceil(m_size.width * 0.5f), std::ceil(m_size.height * 0.5f)};
}

UIPoint View::GetRealPivot() const
{
    return {m_pivot.x * m_scale, m_pivot.y * m_scale};
}

UIRect View::GetRealFrame() const
{
    // Left and top padding shift the frame, right and bottom padding extend it. With x 10, width
    // 50, scale 2, left 4 and right 6, x becomes 14 and the width 106.
    return {std::ceil(m_position.x) + m_padding.left, std::ceil(m_position.y) + m_padding.top,
            std::ceil(m_size.width * m_scale) + m_padding.right,
            std::ceil(m_size.height * m_scale) + m_padding.bottom};
}

UIPoint View::GetGlobalPosition() const
{
    UIPoint global{0.0f, 0.0f};
    // Adds plain positions up to the root; scale, angle and padding play no part.
    for (const View* view = this; view; view = view->m_parentView)
    {
        global.x += view->m_position.x;
        global.y += view->m_position.y;
    }
    return global;
}

UIPoint View::ConvertPointFromView(const UIPoint& point, const View& other) const
{
    const UIPoint from = other.GetGlobalPosition();
    const UIPoint to = GetGlobalPosition();
    // A point at 5 in a view whose global x is 100 is at 25 in a view whose global x is 80.
    return {point.x + from.x - to.x, point.y + from.y - to.y};
}

// ---- Drawing

void View::BaseDraw(gr::Context* context, UIRect screenRect)
{
    // Written as a negated comparison so that a NaN scale is rejected along with zero and negative
    // ones, since the scale is a divisor below. Returning here skips the subviews as well.
    if (!m_visible || !(m_scale > 0.0f))
    {
        return;
    }
    float angle = 0.0f;
    float alpha = 1.0f;
    // Angles add up and alphas multiply along the parent chain, so a view at 0.5 inside a parent
    // at 0.5 is drawn at 0.25.
    for (const View* view = this; view; view = view->m_parentView)
    {
        angle += view->m_angle;
        alpha *= view->m_alpha;
    }

    // The clip is every clipping view's real frame on the way up, each placed at its screen position.
    float left = -NoClip;
    float top = -NoClip;
    float right = NoClip;
    float bottom = NoClip;
    UIPoint at{screenRect.x, screenRect.y};
    for (const View* view = this; view; view = view->m_parentView)
    {
        const UIRect real = view->GetRealFrame();
        if (view->m_clipSubviews)
        {
            left = std::fmax(left, at.x);
            top = std::fmax(top, at.y);
            right = std::fmin(right, at.x + real.width);
            bottom = std::fmin(bottom, at.y + real.height);
        }
        // Taking off the view's offset inside its parent turns its screen position into the
        // parent's for the next step.
        at.x -= real.x;
        at.y -= real.y;
    }
    // Clips that do not overlap leave nothing rather than a rectangle turned inside out.
    const int clipLeft = static_cast<int>(left);
    const int clipTop = static_cast<int>(top);
    const gr::Rect clip(clipLeft, clipTop, clipLeft + static_cast<int>(std::fmax(right - left, 0.0f)),
                        clipTop + static_cast<int>(std::fmax(bottom - top, 0.0f)));

    gr::RenderState2D& state = context->getRenderState2D();
    // At scale 1 the pivot cancels out and the screen position remains, rounded up. With pivot 10,
    // screen x 100 and scale 2 the result is 110 / 2 - 10 = 45.
    state.translation = math::float2(std::ceil((m_pivot.x + screenRect.x) / m_scale - m_pivot.x),
                                     std::ceil((m_pivot.y + screenRect.y) / m_scale - m_pivot.y));
    state.pivot = math::float2(m_pivot.x, m_pivot.y);
    state.secondPivot = state.pivot;
    state.rotationAngle = angle;
    // The summed angle is in radians, as the standard functions expect.
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    state.rotationA = cosine;
    state.rotationB = sine;
    state.rotationC = -sine;
    state.rotationD = cosine;
    state.scale = math::float2(m_scale, m_scale);
    state.clipRect = clip;

    // Colour 0 means no background. The fill comes before Draw so that the view's content lies on
    // top of it.
    if (m_backgroundColor != 0)
    {
        state.alphaFactor = 0.0f;
        DrawBackgroundColor(context);
    }
    // Must be set after the background step, which leaves the factor at 0.
    state.alphaFactor = alpha;
    Draw(context, screenRect);

    // Each subview sets the whole render state again for itself, so nothing has to be restored
    // between siblings.
    for (int i = 0; i < m_subviews.size(); ++i)
    {
        View* const subview = m_subviews[i];
        if (subview->m_visible)
        {
            subview->BaseDraw(context,
                              {screenRect.x + subview->m_position.x, screenRect.y + subview->m_position.y,
                               subview->m_size.width, subview->m_size.height});
        }
    }
}

void View::DrawBackgroundColor(gr::Context* context)
{
    // Clamping before the conversion matters, as a float outside the range of the integer type has
    // no defined result and more than 255 would not fit in the alpha byte. A colour alpha of 200
    // at view alpha 0.5 gives 100.
    const float scaled =
        std::fmin(std::fmax(static_cast<float>(m_backgroundColor >> 24) * m_alpha, 0.0f), 255.0f);
    const unsigned int alpha = static_cast<unsigned int>(scaled);
    context->fillRect2D(alpha << 24 | (m_backgroundColor & 0x00FFFFFFu), 0, 0, static_cast<int>(m_size.width),
                        static_cast<int>(m_size.height));
}

// ---- Layout

void View::CacheTarget(View*& slot, View* target)
{
    View* const previous = slot;
    if (previous == target)
    {
        return;
    }
    slot = target;
    // The slot already holds the new target here, so this asks whether either side still uses the
    // previous one. If one does, the back list entry must stay for the destructor.
    if (previous && previous != m_horizontalTarget && previous != m_verticalTarget)
    {
        removeFrom(previous->m_anchoredViews, this);
    }
    if (target)
    {
        addOnce(target->m_anchoredViews, this);
    }
}

void View::FindAnchorTargets()
{
    const bool horizontalWanted = m_horizontalTargetName.length() > 0;
    const bool verticalWanted = m_verticalTargetName.length() > 0;
    const auto unresolved = [&]
    { return (horizontalWanted && !m_horizontalTarget) || (verticalWanted && !m_verticalTarget); };
    // Starts among the siblings and climbs a level at a time until each wanted side has a target.
    // The parent is found by name one level up, in its own parent's list. A root view is in no
    // list and so cannot be found.
    for (const View* level = m_parentView; level && unresolved(); level = level->m_parentView)
    {
        for (View* const candidate : level->m_subviews)
        {
            if (horizontalWanted && candidate->m_viewName == m_horizontalTargetName)
            {
                CacheTarget(m_horizontalTarget, candidate);
            }
            if (verticalWanted && candidate->m_viewName == m_verticalTargetName)
            {
                CacheTarget(m_verticalTarget, candidate);
            }
            if (!unresolved())
            {
                break;
            }
        }
    }
}

void View::UpdateViewAnchors(bool withSubviews, bool resolveTargets)
{
    // One call from outside is one layout pass, in which a view is placed once: its placement starts
    // from its current position, so a target placed again for each view anchored to it would drift.
    struct Pass
    {
        Pass()
        {
            // Calls made while placing targets or subviews are nested and share the number of the
            // outer call. The destructor lowers the depth again on every way out.
            if (s_layoutDepth++ == 0)
            {
                ++s_layoutPass;
            }
        }
        ~Pass() { --s_layoutDepth; }
    } pass;
    if (m_placedInPass != s_layoutPass)
    {
        m_placedInPass = s_layoutPass;
        PlaceByAnchors(resolveTargets);
    }
    if (withSubviews)
    {
        // Subviews come after the view because their placement may read its size. They are visited
        // even if the view was already placed in this pass, since placing it as a target does not
        // descend into them.
        for (int i = m_subviews.size() - 1; i >= 0; --i)
        {
            m_subviews[i]->UpdateViewAnchors(true, true);
        }
    }
}

void View::PlaceByAnchors(bool resolveTargets)
{
    m_resolvingAnchors = true;
    if (resolveTargets)
    {
        FindAnchorTargets();
    }
    float w = screenWidth();
    float h = screenHeight();
    const UIPoint correction = ViewEnvironment::Get().AnchorAspectCorrection();
    // These are copies, so a side dropped because of a cycle is without a target for this
    // placement alone and the cached link stays.
    View* horizontal = m_horizontalTarget;
    View* vertical = m_verticalTarget;
    for (View** side : {&horizontal, &vertical})
    {
        View* const target = *side;
        if (!target)
        {
            continue;
        }
        if (resolveTargets)
        {
            // A target still placing itself leads back here: that side goes without a target.
            if (target->m_resolvingAnchors)
            {
                *side = nullptr;
                continue;
            }
            // The target has to be in its final place before its frame is read below. If it was
            // already placed in this pass, the call changes nothing.
            target->UpdateViewAnchors(false, true);
        }
    }
    // Against the parent, edges and percentages are measured on the parent's size instead of the
    // screen's.
    if (horizontal && horizontal == m_parentView)
    {
        w = m_parentView->m_size.width;
    }
    if (vertical && vertical == m_parentView)
    {
        h = m_parentView->m_size.height;
    }
    const bool horizontalSibling = horizontal && horizontal != m_parentView;
    const bool verticalSibling = vertical && vertical != m_parentView;
    const UIRect hPadded =
        horizontalSibling ? horizontal->GetFrame().withPadding(horizontal->m_padding) : UIRect{};
    const UIRect vPadded = verticalSibling ? vertical->GetFrame().withPadding(vertical->m_padding) : UIRect{};
    // The values are matched to Axis by order alone. Most are floats, so a field moved in the
    // struct without moving it here would still compile and give wrong positions.
    const Axis across = {horizontalEdge(m_ownAnchor.horizontal),
                         horizontalEdge(m_targetAnchor.horizontal),
                         horizontalSibling,
                         hPadded.x,
                         hPadded.width,
                         horizontalSibling ? horizontal->m_pivot.x : 0.0f,
                         w,
                         horizontal ? correction.x : 1.0f,
                         m_relativeX,
                         m_relativePosition.x,
                         m_position.x,
                         m_size.width,
                         m_pivot.x,
                         m_padding.left,
                         m_padding.right};
    const Axis down = {verticalEdge(m_ownAnchor.vertical),
                       verticalEdge(m_targetAnchor.vertical),
                       verticalSibling,
                       vPadded.y,
                       vPadded.height,
                       verticalSibling ? vertical->m_pivot.y : 0.0f,
                       h,
                       vertical ? correction.y : 1.0f,
                       m_relativeY,
                       m_relativePosition.y,
                       m_position.y,
                       m_size.height,
                       m_pivot.y,
                       m_padding.top,
                       m_padding.bottom};
    const float x = placed(across);
    const float y = placed(down);
    // One anchored axis is enough to set both coordinates, while a view with no anchor of its own
    // keeps its position unrounded.
    if (m_ownAnchor.horizontal != UIAnchor::HNONE || m_ownAnchor.vertical != UIAnchor::VNONE)
    {
        SetPosition({x, y});
    }
    // Cleared last, so that a target leading back to this view finds the mark for as long as the
    // placement runs.
    m_resolvingAnchors = false;
}

// ---- Search

View* View::HitTest(const View& root, const UIPoint& point)
{
    // The point is in the root's coordinates. The root itself is returned when the point misses it
    // or no subview takes it, so the result is not null.
    View* current = const_cast<View*>(&root);
    if (!root.IsPointInView(point))
    {
        return current;
    }
    while (current->m_subviews.size() > 0)
    {
        View* found = nullptr;
        // The topmost subview under the point wins and the search goes on inside it, without
        // returning to the siblings it covers. A subview is reached just where its parent contains
        // the point too, so parts that stick out are not hit.
        for (int i = current->m_subviews.size() - 1; i >= 0; --i)
        {
            View* const subview = current->m_subviews[i];
            if (subview->m_interactive && subview->m_visible &&
                subview->IsPointInView(subview->ConvertPointFromView(point, root)))
            {
                found = subview;
                break;
            }
        }
        // A view that lists itself as a subview would otherwise keep this loop going for ever.
        if (!found || found == current)
        {
            break;
        }
        current = found;
    }
    return current;
}

View* FindViewByName(View* view, const lang::String& name)
{
    if (!view)
    {
        return nullptr;
    }
    if (view->GetName() == name)
    {
        return view;
    }
    // Searches depth first: a match anywhere below an earlier subview is returned before a later
    // sibling is looked at.
    for (View* const subview : view->GetSubviews())
    {
        if (View* const found = FindViewByName(subview, name))
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace UI
