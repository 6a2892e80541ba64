/*
 * Assembles the waiting dialog from the shared settings through DialogBackground's helpers, and
 * runs the spinner from Show to Hide. The message and the indicator are children of the panel, so
 * their settings are looked up inside the panel's entry.
 */
#include "ui/dialogs/LoadingDialog.h"

#include "Containers/DataDictionary.h"

namespace UI
{

LoadingDialog::LoadingDialog() = default;

bool LoadingDialog::KeyDown(const Event&)
{
    return true;
}

void LoadingDialog::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    Containers::DataDictionary* const entry = DialogBackground::Entry("LoadingDialog");
    DialogBackground::InitInvisibleBackground(m_invisibleBackground, GetSize());
    Containers::DataDictionary* const panel = DialogBackground::InitPart(m_background, "Background", entry);
    DialogBackground::InitPart(m_message, "Message", panel);
    // Needs the scale that the panel's Init has just computed, and precedes SetMessage so that the
    // text is fitted with scaled padding.
    DialogBackground::ScaleToArt(m_message, m_background.GetArtScale());
    DialogBackground::InitPart(m_indicator, "ActivityIndicator", panel);
    m_background.AddSubview(m_message);
    m_background.AddSubview(m_indicator);
    AddSubview(m_background);
    // Optional: without this key the label keeps what the panel's settings gave it.
    if (settings->ContainsKey("Message"))
    {
        SetMessage(settings->GetValueString("Message"));
    }
    UpdateViewAnchors(true, true);
}

void LoadingDialog::Show()
{
    SetVisible(true);
    m_indicator.StartAnimation();
}

void LoadingDialog::Hide()
{
    SetVisible(false);
    m_indicator.StopAnimation();
}

void LoadingDialog::SetMessage(const lang::String& textId)
{
    m_message.SetText(textId, lang::String());
    m_background.FitMessage(m_message);
}

} // namespace UI
