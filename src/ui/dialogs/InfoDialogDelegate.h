#pragma once

namespace UI
{

// Hears that an information dialog was confirmed, by the dialog's own view id.
class InfoDialogDelegate
{
public:
    virtual ~InfoDialogDelegate() = default;
    virtual void MessageConfirmed(int dialogViewId);
};

} // namespace UI
