#include "ui/dialogs/DialogBackground.h"

#include "Containers/DataDictionary.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "ui/resources/ResourceProxy.h"

namespace UI
{

DialogBackground::DialogBackground() : m_wide(false) {}

Containers::DataDictionary* DialogBackground::Part(Containers::DataDictionary* settings, const char* key)
{
    if (settings && settings->ContainsKey(key))
    {
        return settings->GetValueDictionary(key);
    }
    lang::Debug::printf("Dialog settings lack \"%s\"\n", key);
    return nullptr;
}

Containers::DataDictionary* DialogBackground::InitPart(View& part, const char* name,
                                                       Containers::DataDictionary* settings, const char* key)
{
    part.SetViewName(name);
    Containers::DataDictionary* const own = Part(settings, key ? key : name);
    if (own)
    {
        part.Init(own);
    }
    return own;
}

Containers::DataDictionary* DialogBackground::Entry(const char* type)
{
    return Part(ResourceProxy::Instance()->GetSettings("Dialogs", "Dialogs"), type);
}

Containers::DataDictionary* DialogBackground::EntryOfType(Containers::DataDictionary* settings)
{
    if (!settings->ContainsKey("DialogType"))
    {
        lang::Debug::printf("Dialog settings lack \"DialogType\"\n");
        return nullptr;
    }
    return Entry(settings->GetValueString("DialogType").c_str());
}

void DialogBackground::InitInvisibleBackground(View& background, const UISize& dialogSize)
{
    background.SetViewName("InvisibleBackground");
    background.Init(UIRect{0, 0, dialogSize.width, dialogSize.height});
    background.SetInteraction(false);
}

void DialogBackground::FitMessage(LabelView& message) const
{
    const UIPadding& padding = message.GetPadding();
    message.SetSize({GetSize().width - padding.left - padding.right, message.GetSize().height});
    message.ReWrap();
}

void DialogBackground::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    const struct
    {
        const char* name;
        ImageView& image;
    } parts[] = {{"ImageTop", m_top}, {"ImageMiddle", m_middle}, {"ImageBottom", m_bottom}};
    for (const auto& part : parts)
    {
        const lang::String key = lang::Format("{0}{1}", part.name, m_wide ? "Wide" : "").format();
        InitPart(part.image, key.c_str(), settings);
    }
    AddSubview(m_middle);
    AddSubview(m_bottom);
    AddSubview(m_top);
    const float height = GetSize().height;
    SetSize({m_top.GetSize().width, height});
    m_middle.SetSize({m_middle.GetSize().width, height - m_top.GetSize().height - m_bottom.GetSize().height});
    UpdateViewAnchors(true, false);
}

void DialogBackground::Show()
{
    SetVisible(true);
}

void DialogBackground::Hide()
{
    SetVisible(false);
}

void DialogBackground::SetWide(bool wide)
{
    m_wide = wide;
}

} // namespace UI
