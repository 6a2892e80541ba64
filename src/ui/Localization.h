#pragma once

#include "lang/String.h"

namespace UI
{

// The process-wide text service. Until a text resource is loaded, a text ID stands for its own text.
class Localization
{
public:
    static Localization* Instance();

    // The text of a text ID in the active language, the caller's own copy: level layouts are built on
    // the sharing workers too.
    lang::String GetLocalizedString(const lang::String& id) const;

private:
    Localization() = default;
};

} // namespace UI
