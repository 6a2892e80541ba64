#pragma once

#include "ui/widgets/ImageView.h"

namespace UI
{

class CheckboxDelegate;

// An image view that toggles between two pictures when tapped; the picture follows at the next update.
class Checkbox : public ImageView
{
public:
    Checkbox();

    void SetDelegate(CheckboxDelegate* delegate) { m_delegate = delegate; }
    bool IsChecked() const { return m_checked; }
    // The picture of the checked (flag true) or unchecked state, shown at once for the current state.
    void SetImageForState(const lang::String& name, bool checked);
    void TouchesFinishedInside(const Event& event) override;
    void Update(float dt) override;

private:
    const lang::String& StateImage() const { return m_checked ? m_checkedImage : m_uncheckedImage; }

    bool m_checked;
    CheckboxDelegate* m_delegate;
    bool m_imageOutOfDate;
    lang::String m_checkedImage;
    lang::String m_uncheckedImage;
};

} // namespace UI
