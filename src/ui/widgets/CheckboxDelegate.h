#pragma once

namespace UI
{

// Hears of a checkbox's taps.
class CheckboxDelegate
{
public:
    virtual ~CheckboxDelegate() = default;
    // The view id of the checkbox that was toggled.
    virtual void CheckboxToggled(int viewId) = 0;
};

} // namespace UI
