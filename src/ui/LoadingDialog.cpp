#include "ui/LoadingDialog.h"

#include "Containers/DataDictionary.h"
#include "ui/ResourceProxy.h"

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
    Containers::DataDictionary* const entry =
        DialogBackground::Part(ResourceProxy::Instance()->GetSettings("Dialogs", "Dialogs"), "LoadingDialog");
    Containers::DataDictionary* const panel = DialogBackground::Part(entry, "Background");
    m_invisibleBackground.SetViewName("InvisibleBackground");
    m_invisibleBackground.Init(GetFrame());
    m_invisibleBackground.SetInteraction(false);
    m_background.SetViewName("Background");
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
    const UIPadding& padding = m_message.GetPadding();
    m_message.SetSize(
        {m_background.GetSize().width - padding.left - padding.right, m_message.GetSize().height});
    m_message.ReWrap();
}

} // namespace UI
