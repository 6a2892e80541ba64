/*
 * Shows a message with a confirm button and passes the confirmation to a delegate. Init applies
 * the shared entry for the dialog type first and the dialog's own message settings after it.
 * Button presses and the back key both end in ButtonPressed, so they act alike.
 */
#include "ui/dialogs/InfoDialog.h"

#include "Containers/DataDictionary.h"
#include "ui/dialogs/InfoDialogDelegate.h"
#include "ui/scenes/Event.h"

namespace UI
{

InfoDialog::InfoDialog() : m_delegate(nullptr) {}

bool InfoDialog::KeyDown(const Event& event)
{
    if (View::KeyDown(event))
    {
        return true;
    }
    if (!event.IsBackKey())
    {
        return false;
    }
    ButtonPressed(m_confirmButton.GetID());
    return true;
}

void InfoDialog::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    Containers::DataDictionary* const entry = DialogBackground::EntryOfType(settings);
    DialogBackground::InitInvisibleBackground(m_invisibleBackground, GetSize());
    // Set before the panel's Init, which picks its picture keys by this flag. Testing entry first
    // avoids reading a type that is not there.
    m_background.SetWide(entry && settings->GetValueString("DialogType") == "LegalDialog");
    Containers::DataDictionary* const panel = DialogBackground::InitPart(m_background, "Background", entry);
    DialogBackground::InitPart(m_message, "Message", panel);
    DialogBackground::ScaleToArt(m_message, m_background.GetArtScale());
    DialogBackground::InitPart(m_confirmButton, "ConfirmButton", entry);
    m_confirmButton.SetDelegate(this);
    if (Containers::DataDictionary* const own =
            settings->ContainsKey("Message") ? settings->GetValueDictionary("Message") : nullptr)
    {
        // Applied after ScaleToArt, so values given here are not multiplied by the art scale.
        m_message.Init(own);
    }
    // Follows both message layouts, so the wrapping uses the final padding.
    m_background.FitMessage(m_message);
    m_background.AddSubview(m_message);
    AddSubview(m_invisibleBackground);
    AddSubview(m_background);
    AddSubview(m_confirmButton);
    UpdateViewAnchors(true, true);
}

void InfoDialog::Show()
{
    SetVisible(true);
}

void InfoDialog::Hide()
{
    SetVisible(false);
}

void InfoDialog::ButtonPressed(int buttonViewId)
{
    // Without a delegate, a press with whatever id hides the dialog. With one, only the confirm
    // button counts, and hiding is left to the delegate.
    if (!m_delegate)
    {
        Hide();
    }
    else if (buttonViewId == m_confirmButton.GetID())
    {
        m_delegate->MessageConfirmed(GetID());
    }
}

void InfoDialog::SetMessage(const lang::String& textId)
{
    m_message.SetText(textId, lang::String());
}

} // namespace UI
