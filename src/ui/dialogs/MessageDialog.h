#pragma once

#include "lang/String.h"
#include "ui/dialogs/DialogBackground.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

class MessageDialogDelegate;

// A title and a message on the dialogs' panel with a confirm and a cancel button, or with a single
// confirm button. Its look is the entry of its "DialogType" in the "Dialogs" settings; the outcome goes
// to the delegate, and without one the dialog hides itself whichever button was pressed.
class MessageDialog : public View, public ButtonDelegate
{
public:
    explicit MessageDialog(bool singleConfirm);

    // Offered to the buttons first; otherwise the back key presses the confirm button of a two-button
    // dialog and the cancel button of a single-button one.
    bool KeyDown(const Event& event) override;
    using View::Hide;
    using View::Init;
    using View::Show;
    // The view's keys, "DialogType" (required), and "Title" and "Message" (text IDs). The entry lays the
    // title and the message out on the panel in the pixels of the 1024 x 768 art, placed at its scale.
    void Init(Containers::DataDictionary* settings) override;
    virtual void Show();
    virtual void Hide();
    void ButtonPressed(int buttonViewId) override;

    void SetDelegate(MessageDialogDelegate* delegate) { m_delegate = delegate; }
    void SetTitle(const lang::String& textId);
    // The message wrapped again to the panel's width within its padding.
    void SetMessage(const lang::String& textId);

    bool IsSingleConfirm() const { return m_singleConfirm; }
    const DialogBackground& GetBackground() const { return m_background; }
    Button& GetConfirmButton() { return m_confirmButton; }
    Button& GetCancelButton() { return m_cancelButton; }
    const OutlineLabelView& GetTitle() const { return m_title; }
    const OutlineLabelView& GetMessage() const { return m_message; }

private:
    // Lifts the title so that 10 pixels separate it from the message.
    void ClearTitle();

    MessageDialogDelegate* m_delegate;
    View m_invisibleBackground;
    DialogBackground m_background;
    Button m_confirmButton;
    Button m_cancelButton;
    OutlineLabelView m_title;
    OutlineLabelView m_message;
    bool m_singleConfirm;
};

} // namespace UI
