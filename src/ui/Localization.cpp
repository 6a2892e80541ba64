#include "ui/Localization.h"

namespace UI
{

Localization* Localization::Instance()
{
    static Localization instance;
    return &instance;
}

const lang::String& Localization::GetLocalizedString(const lang::String& id) const
{
    m_text = id;
    return m_text;
}

} // namespace UI
