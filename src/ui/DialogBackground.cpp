/*
 * Builds a dialog panel from a top, a middle and a bottom picture, with the middle filling the
 * height that the ends leave. Init reads the wide flag to choose the settings keys, so SetWide has
 * to come before it.
 */
#include "ui/DialogBackground.h"

#include "Containers/DataDictionary.h"
#include "lang/Debug.h"
#include "lang/Format.h"

namespace UI
{

DialogBackground::DialogBackground() : m_wide(false) {}

Containers::DataDictionary* DialogBackground::Part(Containers::DataDictionary* settings, const char* key)
{
    // Null settings count as a missing key, so the result of a failed lookup can be passed
    // straight in.
    if (settings && settings->ContainsKey(key))
    {
        return settings->GetValueDictionary(key);
    }
    lang::Debug::printf("Dialog settings lack \"%s\"\n", key);
    return nullptr;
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
        part.image.SetViewName(key);
        if (Containers::DataDictionary* const image = Part(settings, key.c_str()))
        {
            part.image.Init(image);
        }
    }
    AddSubview(m_middle);
    AddSubview(m_bottom);
    AddSubview(m_top);
    const float height = GetSize().height;
    SetSize({m_top.GetSize().width, height});
    // Needs the end pictures initialised first, as their heights are subtracted: 300 with ends of
    // 40 and 50 leaves 210.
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
