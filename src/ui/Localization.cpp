/*
 * Hands out one shared instance, created on the first call even when threads race for it.
 */
#include "ui/Localization.h"

namespace UI
{

Localization* Localization::Instance()
{
    static Localization instance;
    return &instance;
}

lang::String Localization::GetLocalizedString(const lang::String& id) const
{
    return id;
}

} // namespace UI
