#pragma once

#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/View.h"

namespace UI
{

enum SlideButtonDirection
{
    SLIDE_UP = 0,
    SLIDE_DOWN = 1
};

// A push button with a menu of further buttons that slides out above or below it on a press and back
// on the next one.
class SlidingButton : public View, public AnimatorDelegate, public ButtonDelegate
{
public:
    SlidingButton();

    void Init(const UIRect& frame) override;
    // The view's keys, then "ImageBackground", "ImageState{Normal,Selected,Highlighted,Disabled}", the
    // same with "Localized" before them, and "Direction" ("UP" or "DOWN").
    void Init(Containers::DataDictionary* settings) override;
    void Update(float dt) override;
    // The open menu takes the touches on its items, outside the button's own rectangle too.
    bool IsPointInView(const UIPoint& point) const override;
    void AnimationFinished(int id) override;
    void ButtonPressed(int viewId) override;

    void SetDelegate(ButtonDelegate* delegate) { m_delegate = delegate; }
    void SetMenuDirection(SlideButtonDirection direction) { m_direction = direction; }
    // The height of one menu slot; 0 takes the sliding button's own height.
    void SetMenuItemHeight(float height) { m_menuItemHeight = height; }
    void SetImageForState(const lang::String& name, Button::ButtonState state, bool localized);
    void SetBackground(const lang::String& name);
    void AddMenuButton(Button& button);
    void RemoveMenuButton(int viewId);
    // The animated forms do nothing when the open flag already says so; the flag flips when the slide
    // ends.
    void ShowMenu(bool animated);
    void HideMenu(bool animated);

    bool IsOpen() const { return m_open; }
    Button& GetButton() { return m_button; }
    const View& GetMenu() const { return m_menu; }

private:
    void InitParts(const UIRect& frame);
    void LayoutMenuButtons();
    float ItemHeight() const;
    UIRect ClosedFrame() const;
    UIRect OpenFrame() const;
    void CancelSlide();
    void Slide(const UIRect& from, const UIRect& to, int curve, float angle);

    Button m_button;
    View m_menu;
    SlideButtonDirection m_direction;
    int m_menuAnimation;
    bool m_open;
    float m_menuItemHeight;
    bool m_laidOut;
    ButtonDelegate* m_delegate;
};

} // namespace UI
