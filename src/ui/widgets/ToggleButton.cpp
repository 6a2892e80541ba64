/*
 * Stores image names for each button state twice, once for either value, and feeds the set of the
 * current value to the base button. Changes to the value or to an image just raise a flag. Update
 * then hands the whole set over before Button's own update runs, so several changes between two
 * updates cost one hand-over.
 */
#include "ui/widgets/ToggleButton.h"

#include "Containers/DataDictionary.h"

namespace UI
{

ToggleButton::ToggleButton() : m_checked(false), m_imagesChanged(false) {}

void ToggleButton::Init(const UIRect& frame)
{
    Button::Init(frame);
}

void ToggleButton::Init(const UIPoint& position)
{
    Button::Init(position);
}

void ToggleButton::Init(Containers::DataDictionary* settings)
{
    Button::Init(settings);
    // The On images belong to the unchecked value, the Off ones to the checked.
    const struct
    {
        const char* key;
        ButtonState state;
        bool forChecked;
    } keys[] = {{"ImageStateNormalOn", STATE_NORMAL, false},
                {"ImageStateNormalOff", STATE_NORMAL, true},
                {"ImageStateSelectedOn", STATE_SELECTED, false},
                {"ImageStateSelectedOff", STATE_SELECTED, true},
                {"ImageStateHighlightedOn", STATE_HIGHLIGHTED, false},
                {"ImageStateHighlightedOff", STATE_HIGHLIGHTED, true},
                {"ImageStateDisabledOn", STATE_DISABLED, false},
                {"ImageStateDisabledOff", STATE_DISABLED, true}};
    for (const auto& key : keys)
    {
        if (!settings->ContainsKey(key.key))
        {
            continue;
        }
        const lang::String name = settings->GetValueString(key.key);
        SetImageForState(name, key.state, key.forChecked);
        // A Normal image also fills the Disabled slot of the same value. The Disabled keys come
        // last in the table, so a Disabled image given in the settings still replaces it.
        if (key.state == STATE_NORMAL)
        {
            SetImageForState(name, STATE_DISABLED, key.forChecked);
        }
    }
}

void ToggleButton::SetChecked(bool checked)
{
    m_checked = checked;
    m_imagesChanged = true;
}

void ToggleButton::SetImageForState(const lang::String& name, ButtonState state, bool forChecked)
{
    // Unchecked names start at index 0 and checked ones at STATE_COUNT, the same offset that
    // Update adds when it picks a set.
    m_toggleImages[state + (forChecked ? STATE_COUNT : 0)] = name;
    m_imagesChanged = true;
}

void ToggleButton::DelegateCalled()
{
    m_checked = !m_checked;
    m_imagesChanged = true;
}

void ToggleButton::Update(float dt)
{
    if (m_imagesChanged)
    {
        const int offset = m_checked ? STATE_COUNT : 0;
        for (int state = 0; state < STATE_COUNT; ++state)
        {
            Button::SetImageForState(m_toggleImages[state + offset], static_cast<ButtonState>(state), false);
        }
        m_imagesChanged = false;
    }
    Button::Update(dt);
}

} // namespace UI
