/*
 * Runs a button made of a background, a picture per state, a label and an overlay. A touch
 * highlights it and enlarges the pictures; lifting inside selects it and shrinks them back, and
 * only when that release zoom is reported to AnimationFinished does the delegate get
 * ButtonPressed. One touch id shared by all buttons reserves input for the button being pressed,
 * so each way out of a press has to free it. Setters and state changes mostly just mark the layout
 * as stale, and the next Update places the parts. One of the Init calls has to come first, as it
 * adds the parts as subviews.
 */
#include "ui/widgets/Button.h"

#include "Containers/DataDictionary.h"
#include "game/Anchor.h"
#include "game/CompoSprite.h"
#include "game/Sprite.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/ButtonDelegate.h"

namespace UI
{

namespace
{

// Scale of the pictures while pressed, for a button whose own scale is 1.
constexpr float PressedScale = 1.15f;
constexpr float PressDuration = 0.1f;
constexpr float ReleaseDuration = 0.05f;
constexpr int ZoomCurve = 4;
constexpr float DisabledAlpha = 0.5f;

// The settings' names of the states, in the order their keys are read.
struct StateKey
{
    const char* name;
    Button::ButtonState state;
};
// Normal is left out because it is read first and serves as the fallback for missing entries.
constexpr StateKey LaterStates[] = {{"Selected", Button::STATE_SELECTED},
                                    {"Highlighted", Button::STATE_HIGHLIGHTED},
                                    {"Disabled", Button::STATE_DISABLED}};

// Builds a settings key, for example "ImageState" and "Selected" to "ImageStateSelected".
lang::String Key(const char* prefix, const char* state)
{
    return lang::String(prefix) + state;
}

} // namespace

// The touch that is pressing some button, or -1 for none. It is static, so a press on one button
// keeps the others from starting their own.
int Button::_processedTouchId = -1;

Button::Button()
    : m_releaseAnimation(0), m_pressAnimation(0), m_state(STATE_NORMAL), m_delegate(nullptr),
      m_layoutNeeded(true), m_trackedTouch(-1), m_backgroundSet(false), m_rotateBackground(false),
      m_animateOnlyBackground(false), m_changeAlpha(true),
      m_silent(false), m_imageLocalized{false, false, false, false}
{
    m_overlay.SetVisible(false);
}

bool Button::TouchEventsReservedForButton()
{
    return _processedTouchId != -1;
}

// Frees the reservation whichever button took it.
void Button::StopReservingTouchEventsForButton()
{
    _processedTouchId = -1;
}

// ---- Set-up

void Button::InitSubviews(const UIRect& frame)
{
    for (ImageView* image : {&m_background, &m_stateImage, &m_overlay})
    {
        image->Init(frame);
        // The parts take no input themselves; the button handles the touches for them.
        image->SetInteraction(false);
    }
    m_label.Init(frame);
    m_label.SetInteraction(false);
    m_overlay.SetVisible(false);
    m_label.SetVisible(false);
}

void Button::Init(const UIRect& frame)
{
    View::Init(frame);
    InitSubviews({0, 0, 0, 0});
    AddSubview(m_background);
    AddSubview(m_stateImage);
    AddSubview(m_label);
    AddSubview(m_overlay);
}

void Button::Init(const UIPoint& position)
{
    Init(UIRect{position.x, position.y, 0, 0});
}

void Button::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    InitSubviews({0, 0, 0, 0});
    m_label.SetAutoResize(false, true);
    AddSubview(m_background);
    AddSubview(m_stateImage);
    AddSubview(m_label);
    AddSubview(m_overlay);
    // A screen whose layout lacks this entry still gets a button, only a bare one.
    if (!settings)
    {
        return;
    }

    // A missing entry counts as true: the frame then takes the size of the normal image.
    const bool resizeParent =
        !settings->ContainsKey("ResizeParent") || settings->GetValueBool("ResizeParent");
    // Has to precede the images, because ReadImageKeys leaves the frame alone once a background
    // has set its size.
    if (settings->ContainsKey("ImageBackground"))
    {
        SetBackground(settings->GetValueString("ImageBackground"));
    }
    ReadImageKeys(settings, "ImageState", false, resizeParent);
    // Read after the plain names, so a localized image replaces a plain one given for the same
    // state.
    ReadImageKeys(settings, "LocalizedImageState", true, resizeParent);
    if (settings->ContainsKey("TextFont"))
    {
        SetFont(settings->GetValueString("TextFont"));
    }
    if (settings->ContainsKey("TextStateNormal"))
    {
        const lang::String text = settings->GetValueString("TextStateNormal");
        SetTextForState(text, STATE_NORMAL);
        // States without a text of their own take the normal one. Own texts are set by the loop
        // further down, which also works when there is no normal text.
        for (const StateKey& later : LaterStates)
        {
            if (!settings->ContainsKey(Key("TextState", later.name)))
            {
                SetTextForState(text, later.state);
            }
        }
    }
    for (const StateKey& later : LaterStates)
    {
        const lang::String key = Key("TextState", later.name);
        if (settings->ContainsKey(key))
        {
            SetTextForState(settings->GetValueString(key), later.state);
        }
    }
}

void Button::ReadImageKeys(Containers::DataDictionary* settings, const char* prefix, bool localized,
                           bool resizeParent)
{
    const lang::String normalKey = Key(prefix, "Normal");
    if (settings->ContainsKey(normalKey))
    {
        const lang::String name = settings->GetValueString(normalKey);
        SetImageForState(name, STATE_NORMAL, localized);
        // Only Disabled falls back to the normal image; Selected and Highlighted are left as they
        // are when their keys are missing.
        if (!settings->ContainsKey(Key(prefix, "Disabled")))
        {
            SetImageForState(name, STATE_DISABLED, localized);
        }
        if (!m_backgroundSet)
        {
            ResizeFrameToImage(STATE_NORMAL, resizeParent);
        }
    }
    for (const StateKey& later : LaterStates)
    {
        const lang::String key = Key(prefix, later.name);
        if (settings->ContainsKey(key))
        {
            SetImageForState(settings->GetValueString(key), later.state, localized);
        }
    }
}

// From here on the background decides the frame's size, and Layout centres the other parts on it.
void Button::SetBackground(const lang::String& name)
{
    m_background.SetImage(name, false);
    ResizeFrameToBackground();
    m_layoutNeeded = true;
    m_backgroundSet = true;
}

void Button::ResizeFrameToBackground()
{
    const UISize size = m_background.GetImageSize();
    SetFrame({GetPosition().x, GetPosition().y, size.width, size.height});
    m_background.ResizeFrameToImage(true, true);
}

// Only records the choice; the image is put in place by Layout on the next Update. The state is
// used directly as an array index.
void Button::SetImageForState(const lang::String& name, ButtonState state, bool localized)
{
    m_imageNames[state] = name;
    m_imageLocalized[state] = localized;
    m_layoutNeeded = true;
}

void Button::SetTextForState(const lang::String& textId, ButtonState state)
{
    m_textIds[state] = textId;
}

void Button::SetOverlayForState(const lang::String& name, ButtonState state, const UIPoint& offset)
{
    m_overlayNames[state] = name;
    // The offset is given in percent of the button's size: 10 on a button 200 wide becomes 20. It
    // is worked out now, so the button should have its final size before this call.
    m_overlayOffsets[state] = {static_cast<float>(offset.x * (GetSize().width * 0.01)),
                               static_cast<float>(offset.y * (GetSize().height * 0.01))};
    m_layoutNeeded = true;
}

void Button::SetFont(const lang::String& fontName)
{
    m_label.SetFont(fontName);
    m_label.SetAnchor({game::Anchor::VCENTER, game::Anchor::HCENTER});
}

void Button::SetScale(float scale)
{
    View::SetScale(scale);
    // The pictures carry the scale themselves because the zooms start from the background's scale
    // and compare it with the button's.
    m_overlay.SetScale(scale);
    m_stateImage.SetScale(scale);
    m_background.SetScale(scale);
    m_layoutNeeded = true;
}

void Button::ResizeFrameToImage(ButtonState state, bool resizeParent)
{
    const lang::String name = m_imageLocalized[state]
                                  ? Localization::Instance()->GetLocalizedImageString(m_imageNames[state])
                                  : m_imageNames[state];
    const ResourceProxy* const proxy = ResourceProxy::Instance();
    // An image that is not loaded has no size.
    UISize size{0, 0};
    // Composite and plain sprites are looked up separately, and either lookup may yield null,
    // which leaves the size at zero.
    if (proxy->IsCompoSprite(name))
    {
        if (const game::CompoSprite* const composite = proxy->GetCompoSprite(name))
        {
            size = {static_cast<float>(composite->getWidth()), static_cast<float>(composite->getHeight())};
        }
    }
    else if (const game::Sprite* const sprite = proxy->GetSprite(name))
    {
        size = {static_cast<float>(sprite->getWidth()), static_cast<float>(sprite->getHeight())};
    }
    UIPoint offset{0, 0};
    if (resizeParent)
    {
        SetFrame({GetPosition().x, GetPosition().y, size.width, size.height});
    }
    else
    {
        // The frame keeps its size and the image is centred in it, cut to whole units: a frame 200
        // wide and an image 151 wide give 24.5, so 24.
        offset = {static_cast<float>(static_cast<int>((GetSize().width - size.width) * 0.5f)),
                  static_cast<float>(static_cast<int>((GetSize().height - size.height) * 0.5f))};
    }
    m_stateImage.SetFrame({offset.x, offset.y, size.width, size.height});
    m_overlay.SetFrame({offset.x, offset.y, size.width, size.height});
    if (m_backgroundSet)
    {
        m_background.SetFrame({0, 0, GetSize().width, GetSize().height});
    }
}

// ---- States

void Button::SetState(ButtonState state)
{
    m_state = state;
    // A disabled button takes no input, and no zoom is started or cancelled here.
    if (state == STATE_DISABLED)
    {
        if (m_changeAlpha)
        {
            SetAlpha(DisabledAlpha);
        }
        SetInteraction(false);
        m_layoutNeeded = true;
        return;
    }
    if (m_changeAlpha)
    {
        SetAlpha(1.0f);
    }
    CancelPressAnimation();
    // Brings the pictures back to rest size from wherever the cancelled press zoom left them.
    // Setting Selected from code also ends in ButtonPressed, since this starts the release zoom
    // whose end triggers it.
    ZoomIn();
    SetInteraction(true);
    m_layoutNeeded = true;
}

// An id of 0 means that no animation runs. Resetting it is what lets ZoomOut start a new one.
void Button::CancelPressAnimation()
{
    if (m_pressAnimation != 0)
    {
        Animator::Instance()->CancelAnimation(m_pressAnimation);
        m_pressAnimation = 0;
    }
}

// ---- Sounds and zooms

void Button::PlayPress()
{
    Play(ViewEnvironment::SOUND_PRESS);
}

void Button::PlayRelease()
{
    Play(ViewEnvironment::SOUND_RELEASE);
}

void Button::Play(ViewEnvironment::ButtonSound sound)
{
    // Sound needs a parent scene with an audio system, so a button outside a scene stays quiet.
    if (m_silent || !GetParentScene() || !GetParentScene()->GetAudioSystem())
    {
        return;
    }
    ViewEnvironment::Get().PlayButtonSound(sound, *GetParentScene()->GetAudioSystem());
}

int Button::Zoom(float scaleDelta, float duration)
{
    // The list is a member used again for each zoom, so old entries have to go or a view would be
    // listed twice.
    m_zoomViews.clear();
    m_zoomViews.add(&m_background);
    if (!m_animateOnlyBackground)
    {
        m_zoomViews.add(&m_stateImage);
        m_zoomViews.add(&m_overlay);
    }
    AnimationParameters parameters{};
    parameters.scale = scaleDelta;
    parameters.curve = ZoomCurve;
    parameters.duration = duration;
    parameters.repeat = 1;
    // Passing the button itself is what makes the end of the zoom arrive in AnimationFinished with
    // the id returned here.
    return Animator::Instance()->Animate(m_zoomViews, parameters, this);
}

// Enlarges the pictures. The change comes to the button's scale plus 0.15 less the background's
// current scale: 0.15 at rest, but only 0.10 if the background still stands at 1.05. A zoom
// already running is not started again, which would add a second change on top.
void Button::ZoomOut()
{
    if (m_pressAnimation == 0)
    {
        m_pressAnimation =
            Zoom((PressedScale - m_background.GetScale()) - (1.0f - GetScale()), PressDuration);
    }
}

// Shrinks the pictures back to the button's own scale. The change is that scale less the
// background's: -0.15 from a full press at scale 1, or -0.07 if the press was cut short at 1.07.
void Button::ZoomIn()
{
    if (m_releaseAnimation == 0)
    {
        m_releaseAnimation = Zoom((1.0f - m_background.GetScale()) - (1.0f - GetScale()), ReleaseDuration);
    }
}

// Does nothing here; AnimationFinished calls it just before ButtonPressed.
void Button::DelegateCalled() {}

void Button::AnimationFinished(int id)
{
    SceneManager* const manager = SceneManager::Instance();
    // Input is shut off while the delegate runs and then put back to what it was, so a switch that
    // was already off stays off.
    const bool interaction = manager->IsUserInteractionEnabled();
    manager->SetUserInteractionEnabled(false);
    if (id == m_releaseAnimation)
    {
        m_releaseAnimation = 0;
        if (m_state == STATE_SELECTED)
        {
            // Set before the delegate is called, so a state the delegate chooses, such as
            // Disabled, is not overwritten afterwards.
            m_state = STATE_NORMAL;
            if (m_delegate)
            {
                DelegateCalled();
                m_delegate->ButtonPressed(GetID());
            }
            // Without a delegate too: a reservation kept here would block every other button.
            _processedTouchId = -1;
        }
    }
    else if (id == m_pressAnimation)
    {
        m_pressAnimation = 0;
        // The press zoom has reached full size. A button still held stays enlarged; after a quick
        // tap the finger is already up, and the shrinking that TouchesFinishedInside put off
        // starts here.
        if (m_state != STATE_HIGHLIGHTED)
        {
            ZoomIn();
        }
    }
    m_layoutNeeded = true;
    manager->SetUserInteractionEnabled(interaction);
}

// ---- Touches and keys

void Button::TouchesStarted(const Event& event)
{
    // Refused while any button holds a touch, and also while this one is selected and still
    // waiting for its release zoom.
    if (_processedTouchId != -1 || m_state != STATE_NORMAL)
    {
        return;
    }
    m_layoutNeeded = true;
    _processedTouchId = event.touchId;
    m_state = STATE_HIGHLIGHTED;
    m_trackedTouch = event.touchId;
    ZoomOut();
    PlayPress();
}

// True only for the touch that both holds the shared reservation and began on this button.
bool Button::FollowsHeldTouch(const Event& event) const
{
    return event.touchId == _processedTouchId && m_state != STATE_DISABLED && event.touchId == m_trackedTouch;
}

void Button::TouchesMovedExit(const Event& event)
{
    if (!FollowsHeldTouch(event))
    {
        return;
    }
    // Looks released, but the reservation and the tracked touch stay, so sliding back in resumes
    // the press and other buttons remain blocked meanwhile.
    m_state = STATE_NORMAL;
    m_layoutNeeded = true;
    CancelPressAnimation();
    ZoomIn();
}

void Button::TouchesMovedEnter(const Event& event)
{
    if (!FollowsHeldTouch(event))
    {
        return;
    }
    m_layoutNeeded = true;
    if (m_state == STATE_NORMAL)
    {
        m_state = STATE_HIGHLIGHTED;
    }
    // Stops the shrinking begun on leaving, so that it does not work against the new enlargement.
    if (m_releaseAnimation != 0)
    {
        Animator::Instance()->CancelAnimation(m_releaseAnimation);
        m_releaseAnimation = 0;
    }
    ZoomOut();
    PlayPress();
}

void Button::TouchesFinishedInside(const Event& event)
{
    if (event.touchId != _processedTouchId)
    {
        return;
    }
    if (m_state == STATE_DISABLED)
    {
        // Disabled while being held: there is no press to deliver, but the reservation still has
        // to go.
        _processedTouchId = -1;
        return;
    }
    m_trackedTouch = -1;
    m_layoutNeeded = true;
    if (m_state == STATE_NORMAL)
    {
        // Set back to Normal while held: the press is over, and so is the reservation.
        _processedTouchId = -1;
        return;
    }
    // The reservation is kept on purpose: AnimationFinished frees it after the delegate has been
    // told, so no other button can start in between.
    m_state = STATE_SELECTED;
    // If the press zoom is still running, its end starts the shrinking instead.
    if (m_pressAnimation == 0)
    {
        ZoomIn();
    }
    PlayRelease();
    if (m_delegate)
    {
        // Comes as soon as the finger is lifted; ButtonPressed follows when the release zoom is
        // over.
        m_delegate->ButtonAboutToBePressed(GetID());
    }
}

void Button::TouchesFinishedOutside(const Event& event)
{
    if (event.touchId != _processedTouchId)
    {
        return;
    }
    // Freed before the checks below, so that a button disabled during the press does not keep the
    // others blocked.
    _processedTouchId = -1;
    if (m_state == STATE_DISABLED || event.touchId != m_trackedTouch)
    {
        return;
    }
    m_trackedTouch = -1;
    m_state = STATE_NORMAL;
    m_layoutNeeded = true;
    CancelPressAnimation();
    ZoomIn();
}

void Button::TouchesCancel(const Event& event)
{
    if (event.touchId != _processedTouchId)
    {
        return;
    }
    // With the state back at Normal, a release zoom that ends later finds nothing selected and
    // calls no delegate.
    SetState(STATE_NORMAL);
    _processedTouchId = -1;
    m_trackedTouch = -1;
}

bool Button::KeyDown(const Event& event)
{
    if (!event.IsBackKey())
    {
        return false;
    }
    // The back key during a press abandons the press and counts as used. Once the button is
    // selected the key is used up too, but the press goes through.
    if (m_state == STATE_HIGHLIGHTED)
    {
        SetState(STATE_NORMAL);
        _processedTouchId = -1;
        m_trackedTouch = -1;
        return true;
    }
    return m_state == STATE_SELECTED;
}

bool Button::IsPointInView(const UIPoint& point) const
{
    if (m_state != STATE_HIGHLIGHTED && m_state != STATE_SELECTED)
    {
        return View::IsPointInView(point);
    }
    // Halving the distance to the centre doubles the area that counts as inside during a press, so
    // a slipping finger does not lose it. In a view from 0 to 100, a point at 120 is tested as 85
    // and is inside; one at 160 is tested as 105 and is not.
    const UIPoint centre = GetCenter();
    return View::IsPointInView({centre.x + (point.x - centre.x) / 2, centre.y + (point.y - centre.y) / 2});
}

// ---- Drawing and layout

void Button::Draw(gr::Context* context, UIRect screenRect)
{
    if (!m_rotateBackground)
    {
        // Turns the background against the button's own angle, so that it stays upright while the
        // rest rotates.
        m_background.SetAngle(-GetAngle());
    }
    View::Draw(context, screenRect);
}

void Button::Update(float dt)
{
    View::Update(dt);
    if (m_layoutNeeded)
    {
        // Several changes within a frame cost one layout. The flag is cleared first, so a request
        // raised during Layout would hold for the next frame.
        m_layoutNeeded = false;
        Layout();
    }
}

void Button::Layout()
{
    const int s = m_state;
    const UIPoint centre = GetCenter();
    const bool hasImage = m_imageNames[s].length() > 0;
    if (hasImage)
    {
        m_stateImage.SetImage(m_imageNames[s], m_imageLocalized[s]);
        m_stateImage.ResizeFrameToImage(true, true);
        // Puts the image's pivot on the button's centre: centre 50 and pivot 30 give position 20.
        m_stateImage.SetPosition(
            {centre.x - m_stateImage.GetPivot().x, centre.y - m_stateImage.GetPivot().y});
    }
    else
    {
        // Clears the picture of the previous state, which would otherwise remain.
        m_stateImage.SetImage(lang::String(), false);
    }
    if (m_overlayNames[s].length() > 0)
    {
        m_overlay.SetImage(m_overlayNames[s], false);
        m_overlay.ResizeFrameToImage(true, true);
        m_overlay.SetPivot(m_overlay.GetCenter());
        if (hasImage)
        {
            const UIPoint imageCentre = m_stateImage.GetCenter();
            m_overlay.SetCenter(
                {imageCentre.x + m_overlayOffsets[s].x, imageCentre.y + m_overlayOffsets[s].y});
        }
        m_overlay.SetVisible(true);
    }
    else
    {
        m_overlay.SetVisible(false);
    }
    // With a background the image and overlay are placed again, replacing the positions set above.
    // This has to come after both have their images and sizes.
    if (m_backgroundSet)
    {
        m_background.ResizeFrameToImage(true, true);
        m_background.SetPivot(centre);
        const UIPoint backgroundCentre = m_background.GetCenter();
        m_stateImage.SetPosition(
            {backgroundCentre.x - m_stateImage.GetPivot().x, backgroundCentre.y - m_stateImage.GetPivot().y});
        m_overlay.SetCenter({centre.x + m_overlayOffsets[s].x, centre.y + m_overlayOffsets[s].y});
    }
    if (m_textIds[s].length() > 0)
    {
        // The label gets four fifths of the button's width, 160 of 200, which leaves a margin on
        // both sides once it is centred.
        m_label.SetSize({GetSize().width * 0.8f, -1});
        m_label.SetText(m_textIds[s], lang::String());
        m_label.SetCenter(centre);
        m_label.SetVisible(true);
    }
    else
    {
        m_label.SetVisible(false);
    }
}

} // namespace UI
