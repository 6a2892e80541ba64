/*
 * Builds a waiting panel with a message and a spinner from the shared dialog settings, and ties
 * the spinner to the dialog's visibility. Init puts the message and the indicator inside the
 * background and the background inside the dialog; settings must not be null.
 */
#include "ui/LoadingDialog.h"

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
    Containers::DataDictionary* const panel = DialogBackground::Part(entry, "Background");
    DialogBackground::InitInvisibleBackground(m_invisibleBackground, GetFrame());
    m_background.SetViewName("Background");
    // With no panel the lookups below also answer null, so the message and the indicator are added
    // without settings of their own.
    if (panel)
    {
        m_background.Init(panel);
    }
    m_message.SetViewName("Message");
    if (Containers::DataDictionary* const message = DialogBackground::Part(panel, "Message"))
    {
        m_message.Init(message);
    }
    m_indicator.SetViewName("ActivityIndicator");
    if (Containers::DataDictionary* const indicator = DialogBackground::Part(panel, "ActivityIndicator"))
    {
        m_indicator.Init(indicator);
    }
    m_background.AddSubview(m_message);
    m_background.AddSubview(m_indicator);
    AddSubview(m_background);
    // Done after the panel's Init, because SetMessage fits the text to the panel's width.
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
