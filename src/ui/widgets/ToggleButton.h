#pragma once

#include "ui/widgets/Button.h"

namespace UI
{

// A push button with an on/off value: each completed press flips it, and the button shows one of two
// sets of state images by the value.
class ToggleButton : public Button
{
public:
    ToggleButton();

    void Init(const UIRect& frame) override;
    // The button's keys, then "ImageState{Normal,Selected,Highlighted,Disabled}{On,Off}": the On images
    // show while unchecked, the Off ones while checked.
    void Init(Containers::DataDictionary* settings) override;
    void Update(float dt) override;
    void Init(const UIPoint& position) override;
    // Flips the value right before the delegate hears of the press, so that it reads the new one.
    void DelegateCalled() override;

    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    // The image of the state for the checked (flag true) or unchecked value; never localized.
    void SetImageForState(const lang::String& name, ButtonState state, bool forChecked);

private:
    bool m_checked;
    lang::String m_toggleImages[2 * STATE_COUNT];
    bool m_imagesChanged;
};

} // namespace UI
