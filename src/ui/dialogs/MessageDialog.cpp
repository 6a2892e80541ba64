/*
 * Lays out a title, a message and one or two buttons from a settings entry and reports the answer
 * to a delegate. A press of the back key and a press of a button both end in ButtonPressed, which
 * tells the outcomes apart by view id. A dialog with a delegate doesn't hide itself when answered,
 * so closing it is left to the delegate.
 */
#include "ui/dialogs/MessageDialog.h"

#include "Containers/DataDictionary.h"
#include "ui/dialogs/MessageDialogDelegate.h"
#include "ui/scenes/Event.h"
#include "ui/widgets/ViewEnvironment.h"

namespace UI
{

MessageDialog::MessageDialog(bool singleConfirm) : m_delegate(nullptr), m_singleConfirm(singleConfirm) {}

bool MessageDialog::KeyDown(const Event& event)
{
    if (View::KeyDown(event))
    {
        return true;
    }
    if (!event.IsBackKey())
    {
        return false;
    }
    ButtonPressed(m_singleConfirm ? m_cancelButton.GetID() : m_confirmButton.GetID());
    return true;
}

void MessageDialog::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    Containers::DataDictionary* const entry = DialogBackground::EntryOfType(settings);
    DialogBackground::InitInvisibleBackground(m_invisibleBackground, GetSize());
    // The title and the message are looked up inside the panel's own entry, the buttons beside it
    // in the dialog's entry.
    Containers::DataDictionary* const panel = DialogBackground::InitPart(m_background, "Background", entry);
    DialogBackground::InitPart(m_title, "Title", panel);
    DialogBackground::InitPart(m_message, "Message", panel);
    // The art scale is read from the background, so the background has to be set up first.
    DialogBackground::ScaleToArt(m_title, m_background.GetArtScale());
    DialogBackground::ScaleToArt(m_message, m_background.GetArtScale());
    DialogBackground::InitPart(m_confirmButton, "ConfirmButton", entry,
                               m_singleConfirm ? "SingleConfirmButton" : "ConfirmButton");
    m_confirmButton.SetDelegate(this);
    if (!m_singleConfirm)
    {
        DialogBackground::InitPart(m_cancelButton, "CancelButton", entry);
        m_cancelButton.SetDelegate(this);
    }
    // Texts come after the parts are set up, because SetMessage also fits the message to the
    // panel.
    if (settings->ContainsKey("Title"))
    {
        SetTitle(settings->GetValueString("Title"));
    }
    if (settings->ContainsKey("Message"))
    {
        SetMessage(settings->GetValueString("Message"));
    }
    m_background.AddSubview(m_title);
    m_background.AddSubview(m_message);
    AddSubview(m_invisibleBackground);
    AddSubview(m_background);
    AddSubview(m_confirmButton);
    if (!m_singleConfirm)
    {
        AddSubview(m_cancelButton);
    }
    UpdateViewAnchors(true, true);
    // Comes last because it compares the positions and sizes that the texts and the anchoring have
    // settled.
    ClearTitle();
}

void MessageDialog::ClearTitle()
{
    // With the title at y 100 and 40 high and the message at 145, the overlap is 100 + 40 + 10 -
    // 145 = 5 pixels. Relative positions are percentages of the screen height, so on a 768-pixel
    // screen the title moves up by 5 * 100 / 768, about 0.65.
    const float overlap = m_title.GetPosition().y + m_title.GetSize().height + 10 - m_message.GetPosition().y;
    if (overlap > 0)
    {
        const UIPoint& relative = m_title.GetRelativePosition();
        m_title.SetRelativePosition(
            {relative.x, relative.y - overlap * 100 / ViewEnvironment::Get().NativeScreenSize().height});
    }
}

void MessageDialog::Show()
{
    SetVisible(true);
}

void MessageDialog::Hide()
{
    SetVisible(false);
}

void MessageDialog::ButtonPressed(int buttonViewId)
{
    if (!m_delegate)
    {
        Hide();
    }
    else if (buttonViewId == m_confirmButton.GetID())
    {
        m_delegate->MessageConfirmed(GetID());
    }
    else if (buttonViewId == m_cancelButton.GetID())
    {
        m_delegate->MessageCanceled(GetID());
    }
}

void MessageDialog::SetTitle(const lang::String& textId)
{
    m_title.SetText(textId, lang::String());
}

void MessageDialog::SetMessage(const lang::String& textId)
{
    m_message.SetText(textId, lang::String());
    m_background.FitMessage(m_message);
}

} // namespace UI
