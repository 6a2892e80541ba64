/*
 * Flips the checked flag on a tap and tells the delegate at once, while the picture is swapped at
 * the next update.
 */
#include "ui/widgets/Checkbox.h"

#include "ui/widgets/CheckboxDelegate.h"

namespace UI
{

Checkbox::Checkbox() : m_checked(false), m_delegate(nullptr), m_imageOutOfDate(true) {}

void Checkbox::SetImageForState(const lang::String& name, bool checked)
{
    (checked ? m_checkedImage : m_uncheckedImage) = name;
    SetImage(StateImage(), false);
}

void Checkbox::TouchesFinishedInside(const Event&)
{
    m_checked = !m_checked;
    // Set before the call below, in which the delegate already reads the new state.
    m_imageOutOfDate = true;
    if (m_delegate)
    {
        m_delegate->CheckboxToggled(GetID());
    }
}

void Checkbox::Update(float dt)
{
    ImageView::Update(dt);
    if (m_imageOutOfDate)
    {
        m_imageOutOfDate = false;
        SetImage(StateImage(), false);
    }
}

} // namespace UI
