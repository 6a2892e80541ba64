#pragma once

#include "lang/String.h"
#include "ui/dialogs/DialogBackground.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/LabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

class InfoDialogDelegate;

// One message, typically a longer text such as a legal notice, on the dialogs' panel with one confirm
// button. Its look is the entry of its "DialogType" in the "Dialogs" settings; the type "LegalDialog"
// takes the wide panel. Without a delegate a press hides the dialog.
class InfoDialog : public View, public ButtonDelegate
{
public:
    InfoDialog();

    // Offered to the button first; otherwise the back key presses the confirm button.
    bool KeyDown(const Event& event) override;
    using View::Hide;
    using View::Init;
    using View::Show;
    // The view's keys, "DialogType" (required) and "Message", label settings laid over the entry's. The
    // entry lays the message out on the panel in the pixels of the 1024 x 768 art, placed at its scale.
    void Init(Containers::DataDictionary* settings) override;
    virtual void Show();
    virtual void Hide();
    void ButtonPressed(int buttonViewId) override;

    void SetDelegate(InfoDialogDelegate* delegate) { m_delegate = delegate; }
    void SetMessage(const lang::String& textId);

    const DialogBackground& GetBackground() const { return m_background; }
    Button& GetConfirmButton() { return m_confirmButton; }
    const LabelView& GetMessage() const { return m_message; }

private:
    InfoDialogDelegate* m_delegate;
    View m_invisibleBackground;
    DialogBackground m_background;
    Button m_confirmButton;
    LabelView m_message;
};

} // namespace UI
