/*
 * Turns a button press into a menu that slides out from the button's middle, and the next press
 * into its return. A press goes through ShowMenu or HideMenu to Slide, which hands the menu's
 * frame and the button's turn to the Animator; AnimationFinished then flips the open flag.
 * m_menuAnimation holds the running slide's id, 0 meaning none, and while it is set Update keeps
 * placing the items in the changing menu. The instant forms set frame, layout, flag and angle
 * themselves. Init has to come first, as it adds the menu and the button to the view.
 */
#include "ui/widgets/SlidingButton.h"

#include "Containers/DataDictionary.h"
#include "lang/Math.h"
#include "ui/scenes/AnimationParameters.h"
#include "ui/scenes/Animator.h"

#include <algorithm>

namespace UI
{

namespace
{

constexpr float SlideDuration = 0.3f;
constexpr int OpenCurve = 2;
constexpr int CloseCurve = 1;
constexpr int TurnCurve = 0;

// The view's end values with the slide's timing.
AnimationParameters Timed(const View& view, int curve)
{
    // Fields the caller leaves alone keep the view's present values, so a slide changes just the
    // menu's frame and a turn just the button's angle.
    AnimationParameters parameters = Animator::CurrentValues(view);
    parameters.curve = curve;
    parameters.duration = SlideDuration;
    parameters.repeat = 1;
    return parameters;
}

} // namespace

SlidingButton::SlidingButton()
    : m_direction(SLIDE_UP), m_menuAnimation(0), m_open(false), m_menuItemHeight(0), m_laidOut(false),
      m_delegate(nullptr)
{
    m_menu.SetVisible(false);
    m_menu.SetInteraction(false);
}

void SlidingButton::InitParts(const UIRect& frame)
{
    m_button.Init(UIRect{0, 0, frame.width, frame.height});
    m_button.SetDelegate(this);
    m_button.SetAnimateOnlyBackground(true);
    // The half turn that shows an open menu keeps the button in its place.
    m_button.SetPivot(m_button.GetCenter());
    m_menu.Init(UIRect{0, frame.height * 0.5f, frame.width, 0});
    m_menu.SetInteraction(false);
    m_menu.SetVisible(false);
    AddSubview(m_menu);
    AddSubview(m_button);
    m_laidOut = false;
}

void SlidingButton::Init(const UIRect& frame)
{
    View::Init(frame);
    InitParts(frame);
}

void SlidingButton::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    // The frame is read after View::Init has taken in the settings, since the button and the
    // closed menu are sized from it.
    InitParts(GetFrame());
    if (settings->ContainsKey("ImageBackground"))
    {
        SetBackground(settings->GetValueString("ImageBackground"));
    }
    const struct
    {
        const char* key;
        Button::ButtonState state;
        bool localized;
    } images[] = {{"ImageStateNormal", Button::STATE_NORMAL, false},
                  {"ImageStateSelected", Button::STATE_SELECTED, false},
                  {"ImageStateHighlighted", Button::STATE_HIGHLIGHTED, false},
                  {"ImageStateDisabled", Button::STATE_DISABLED, false},
                  {"LocalizedImageStateNormal", Button::STATE_NORMAL, true},
                  {"LocalizedImageStateSelected", Button::STATE_SELECTED, true},
                  {"LocalizedImageStateHighlighted", Button::STATE_HIGHLIGHTED, true},
                  {"LocalizedImageStateDisabled", Button::STATE_DISABLED, true}};
    for (const auto& image : images)
    {
        if (!settings->ContainsKey(image.key))
        {
            continue;
        }
        const lang::String name = settings->GetValueString(image.key);
        SetImageForState(name, image.state, image.localized);
        // The localized normal image also goes to the disabled state, after any plain
        // ImageStateDisabled. LocalizedImageStateDisabled stands last in the table, so it is set
        // later still.
        if (image.localized && image.state == Button::STATE_NORMAL)
        {
            SetImageForState(name, Button::STATE_DISABLED, true);
        }
    }
    if (settings->ContainsKey("Direction"))
    {
        // Any other word leaves the direction as it was.
        const lang::String direction = settings->GetValueString("Direction");
        if (direction == "DOWN")
        {
            m_direction = SLIDE_DOWN;
        }
        else if (direction == "UP")
        {
            m_direction = SLIDE_UP;
        }
    }
    m_laidOut = false;
}

void SlidingButton::SetImageForState(const lang::String& name, Button::ButtonState state, bool localized)
{
    m_button.SetImageForState(name, state, localized);
}

void SlidingButton::SetBackground(const lang::String& name)
{
    m_button.SetBackground(name);
    // The pivot is taken again because the centre depends on the button's size; the view then
    // takes that size, which the menu's frames and the default slot height follow.
    m_button.SetPivot(m_button.GetCenter());
    SetSize(m_button.GetSize());
}

void SlidingButton::AddMenuButton(Button& button)
{
    m_menu.AddSubview(button);
    LayoutMenuButtons();
}

void SlidingButton::RemoveMenuButton(int viewId)
{
    for (View* const item : m_menu.GetSubviews())
    {
        if (item->GetID() == viewId)
        {
            item->RemoveFromParentView();
            // Removal changes the list being walked, so the loop must not go on.
            break;
        }
    }
    LayoutMenuButtons();
}

float SlidingButton::ItemHeight() const
{
    return m_menuItemHeight == 0 ? GetSize().height : m_menuItemHeight;
}

// Centres the items in slots counted from the menu's top when it opens upwards and from its bottom
// when it opens downwards, so the first item ends up farthest from the button. With slots of 40
// and a menu 100 high, two items sit at 20 and 60 going up, at 80 and 40 going down. Slots that do
// not fit yet are held at the menu's edge, so in a closed menu of height 0 the items lie on one
// line.
void SlidingButton::LayoutMenuButtons()
{
    const float h = ItemHeight();
    const float width = m_menu.GetSize().width;
    const float height = m_menu.GetSize().height;
    const lang::Array<View*>& items = m_menu.GetSubviews();
    for (int i = 0; i < items.size(); ++i)
    {
        const float slot = (i + 0.5f) * h;
        const float y = m_direction == SLIDE_UP ? std::min(slot, height) : std::max(height - slot, 0.0f);
        items[i]->SetCenter({width * 0.5f, y});
    }
}

UIRect SlidingButton::ClosedFrame() const
{
    return {0, GetSize().height * 0.5f, GetSize().width, 0};
}

// One edge stays at the button's middle and the other moves out by one slot per item. For a button
// 40 high and two slots of 40, up gives y -80 and down gives y 20, both with height 100.
UIRect SlidingButton::OpenFrame() const
{
    const float d = GetSize().height * 0.5f;
    const float reach = m_menu.GetSubviews().size() * ItemHeight();
    if (m_direction == SLIDE_UP)
    {
        return {0, -reach, GetSize().width, d + reach};
    }
    return {0, d, GetSize().width, d + reach};
}

void SlidingButton::CancelSlide()
{
    if (m_menuAnimation != 0)
    {
        Animator::Instance()->CancelAnimation(m_menuAnimation);
        m_menuAnimation = 0;
    }
}

void SlidingButton::Slide(const UIRect& from, const UIRect& to, int curve, float angle)
{
    // The start frame is set before Timed reads the menu's values. A slide therefore begins at the
    // given end position, even if a cancelled one had stopped halfway.
    m_menu.SetFrame(from);
    m_menu.SetVisible(true);
    AnimationParameters menu = Timed(m_menu, curve);
    menu.x = to.x;
    menu.y = to.y;
    menu.width = to.width;
    menu.height = to.height;
    m_menuAnimation = Animator::Instance()->Animate(&m_menu, menu, this);

    AnimationParameters turn = Timed(m_button, TurnCurve);
    turn.angle = angle;
    // The turn has no delegate, so the menu's slide alone reports the end.
    Animator::Instance()->Animate(&m_button, turn, nullptr);
}

void SlidingButton::ShowMenu(bool animated)
{
    if (animated && m_open)
    {
        return;
    }
    CancelSlide();
    if (animated)
    {
        Slide(ClosedFrame(), OpenFrame(), OpenCurve, lang::Math::PI);
        return;
    }
    m_menu.SetFrame(OpenFrame());
    // The layout needs the new frame, because item positions are held within the menu's height.
    LayoutMenuButtons();
    m_open = true;
    m_menu.SetInteraction(true);
    m_menu.SetVisible(true);
    m_button.SetAngle(lang::Math::PI);
}

void SlidingButton::HideMenu(bool animated)
{
    // The flag is still false during an opening slide, so an animated hide does nothing then,
    // while an instant one cancels the slide.
    if (animated && !m_open)
    {
        return;
    }
    CancelSlide();
    if (animated)
    {
        Slide(OpenFrame(), ClosedFrame(), CloseCurve, 0);
        return;
    }
    m_menu.SetFrame(ClosedFrame());
    LayoutMenuButtons();
    m_open = false;
    m_menu.SetInteraction(false);
    m_menu.SetVisible(false);
    m_button.SetAngle(0);
}

void SlidingButton::AnimationFinished(int id)
{
    if (id != m_menuAnimation)
    {
        return;
    }
    m_menuAnimation = 0;
    // Flipping is enough, because an animated show starts only from a closed flag and an animated
    // hide only from an open one.
    m_open = !m_open;
    m_menu.SetInteraction(m_open);
    m_menu.SetVisible(m_open);
}

void SlidingButton::ButtonPressed(int viewId)
{
    // A press during a slide does not reverse it, but the delegate still hears of it.
    if (m_menuAnimation == 0)
    {
        if (m_open)
        {
            HideMenu(true);
        }
        else
        {
            ShowMenu(true);
        }
    }
    if (m_delegate)
    {
        m_delegate->ButtonPressed(viewId);
    }
}

void SlidingButton::Update(float dt)
{
    View::Update(dt);
    if (!m_laidOut || m_menuAnimation != 0)
    {
        LayoutMenuButtons();
        m_laidOut = true;
    }
}

bool SlidingButton::IsPointInView(const UIPoint& point) const
{
    // The point is in this view's coordinates, so the menu's position is taken off before asking
    // the menu. With the menu at y -80, a point at y -60 is tested at 20.
    const UIPoint origin = m_menu.GetPosition();
    return View::IsPointInView(point) || m_menu.View::IsPointInView({point.x - origin.x, point.y - origin.y});
}

} // namespace UI
