#pragma once

namespace UI
{

// Hears how a message dialog was answered, by the dialog's own view id, so that one delegate can tell
// several dialogs apart.
class MessageDialogDelegate
{
public:
    virtual ~MessageDialogDelegate() = default;
    virtual void MessageConfirmed(int dialogViewId);
    virtual void MessageCanceled(int dialogViewId);
};

} // namespace UI
