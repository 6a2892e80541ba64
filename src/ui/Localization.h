#pragma once

#include "lang/String.h"

namespace UI
{

// The process-wide text service. Until a text resource is loaded, a text ID stands for its own text.
class Localization
{
public:
    static Localization* Instance();

    // The text of a text ID in the active language; valid until the next call.
    const lang::String& GetLocalizedString(const lang::String& id) const;

private:
    Localization() = default;

    mutable lang::String m_text;
};

} // namespace UI
