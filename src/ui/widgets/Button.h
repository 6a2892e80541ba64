#pragma once

#include "lang/Array.h"
#include "lang/String.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"
#include "ui/widgets/ViewEnvironment.h"

namespace UI
{

class ButtonDelegate;

// The push button: a background, a per-state image, overlay and outlined text. It zooms its images up
// while held and back when released, and reports a completed press to its delegate. Only one button of
// the whole process owns a touch at a time; the level's touch handlers process none while one does.
class Button : public View, public AnimatorDelegate
{
public:
    enum ButtonState
    {
        STATE_DISABLED = 0,
        STATE_NORMAL = 1,
        STATE_HIGHLIGHTED = 2,
        STATE_SELECTED = 3
    };
    static constexpr int STATE_COUNT = 4;

    Button();

    void TouchesStarted(const Event& event) override;
    void TouchesFinishedInside(const Event& event) override;
    void TouchesFinishedOutside(const Event& event) override;
    void TouchesMovedEnter(const Event& event) override;
    void TouchesMovedExit(const Event& event) override;
    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    // Optional keys: "ResizeParent", "ImageBackground", "ImageState{Normal,Selected,Highlighted,Disabled}",
    // the same with "Localized" before them, "TextFont" and
    // "TextState{Normal,Selected,Highlighted,Disabled}".
    void Init(Containers::DataDictionary* settings) override;
    void Draw(gr::Context* context, UIRect screenRect) override;
    void Update(float dt) override;
    void SetScale(float scale) override;
    void TouchesCancel(const Event& event) override;
    // A held button keeps the finger inside an area twice its size around its centre.
    bool IsPointInView(const UIPoint& point) const override;

    virtual void Init(const UIPoint& position);
    // Called just before the delegate hears of a completed press.
    virtual void DelegateCalled();
    void AnimationFinished(int id) override;
    virtual void ZoomIn();
    virtual void ZoomOut();

    void SetDelegate(ButtonDelegate* delegate) { m_delegate = delegate; }
    ButtonDelegate* GetDelegate() const { return m_delegate; }
    void SetState(ButtonState state);
    ButtonState GetState() const { return m_state; }
    void SetBackground(const lang::String& name);
    void ResizeFrameToBackground();
    void SetImageForState(const lang::String& name, ButtonState state, bool localized);
    void SetTextForState(const lang::String& textId, ButtonState state);
    // The offset of the overlay's centre is in percent of the button's size.
    void SetOverlayForState(const lang::String& name, ButtonState state, const UIPoint& offset);
    void SetFont(const lang::String& fontName);
    void ResizeFrameToImage(ButtonState state, bool resizeParent);
    void SetAnimateOnlyBackground(bool only) { m_animateOnlyBackground = only; }
    void SetChangeAlpha(bool change) { m_changeAlpha = change; }
    void SetSilent(bool silent) { m_silent = silent; }
    void SetRotateBackground(bool rotate) { m_rotateBackground = rotate; }
    bool IsBackgroundSet() const { return m_backgroundSet; }
    ImageView& GetImageView() { return m_stateImage; }
    const ImageView& GetBackgroundView() const { return m_background; }
    const ImageView& GetOverlayView() const { return m_overlay; }
    const OutlineLabelView& GetLabel() const { return m_label; }
    bool IsTrackingTouch() const { return m_trackedTouch != -1; }

    // True while some button owns a touch.
    static bool TouchEventsReservedForButton();
    static void StopReservingTouchEventsForButton();

    // The id of the touch that a button owns, -1 when none: a button takes it on touch-down and frees
    // it when its press completes, is cancelled or ends outside.
    static int _processedTouchId;

protected:
    void PlayPress();
    void PlayRelease();
    // The running press (zoom-out) and release (zoom-in) animations, 0 when none, for buttons whose
    // zoom moves views of their own.
    int GetPressAnimation() const { return m_pressAnimation; }
    void SetPressAnimation(int id) { m_pressAnimation = id; }
    int GetReleaseAnimation() const { return m_releaseAnimation; }
    void SetReleaseAnimation(int id) { m_releaseAnimation = id; }

private:
    void InitSubviews(const UIRect& frame);
    void ReadImageKeys(Containers::DataDictionary* settings, const char* prefix, bool localized,
                       bool resizeParent);
    // The event is of the reserved touch, which this enabled button follows.
    bool FollowsHeldTouch(const Event& event) const;
    void CancelPressAnimation();
    int Zoom(float scaleDelta, float duration);
    void Play(ViewEnvironment::ButtonSound sound);
    void Layout();

    int m_releaseAnimation;
    int m_pressAnimation;
    lang::Array<View*> m_zoomViews;
    ButtonState m_state;
    ButtonDelegate* m_delegate;
    bool m_layoutNeeded;
    int m_trackedTouch;
    ImageView m_background;
    bool m_backgroundSet;
    bool m_rotateBackground;
    bool m_animateOnlyBackground;
    bool m_changeAlpha;
    bool m_silent;
    lang::String m_imageNames[STATE_COUNT];
    bool m_imageLocalized[STATE_COUNT];
    ImageView m_stateImage;
    lang::String m_overlayNames[STATE_COUNT];
    ImageView m_overlay;
    UIPoint m_overlayOffsets[STATE_COUNT];
    lang::String m_textIds[STATE_COUNT];
    OutlineLabelView m_label;
};

} // namespace UI
