#pragma once

#include "lang/String.h"

namespace zq
{

// The localised texts that the world writes into levels, such as the title of a new level. The
// application installs its text service as it is made; until then a text ID stands for its own text, as
// it does in the text service before its texts are loaded.
class LevelTexts
{
public:
    virtual ~LevelTexts() = default;
    // The text of the ID in the active language, the caller's own copy; asked on any thread.
    virtual lang::String GetLocalizedString(const lang::String& id) const = 0;

    // Null takes the installed texts away; installed texts must outlive their installation.
    static void Install(const LevelTexts* texts);
    // The installed texts' text of the ID, or the ID itself when none are installed.
    static lang::String Get(const lang::String& id);
};

} // namespace zq
