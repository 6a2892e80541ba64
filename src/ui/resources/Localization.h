#pragma once

#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/String.h"

#include <mutex>

namespace game
{
class TextGroup;
class TextGroupSet;
} // namespace game

namespace UI
{

// The process-wide text service: the texts of the localised text resource in the one language chosen
// from the device's preferred language, and the names of the language-specific variants of images.
class Localization
{
public:
    static Localization* Instance();

    // Drops every loaded locale and the text set.
    ~Localization();

    // (Re)reads the locale list of the text resource at the full path and activates the device's
    // language when the resource lists it exactly, "en_EN" otherwise. The text resource's errors pass.
    void Init(const lang::String& path);
    // Keeps only that locale's texts in memory; nothing before Init.
    void SetActiveLanguage(const lang::String& language);
    const lang::String& GetActiveLanguage() const { return m_activeLanguage; }
    // The text of a text ID in the active language, the caller's own copy: level layouts are built on
    // the sharing workers too. Before Init, a text ID stands for its own text.
    lang::String GetLocalizedString(const lang::String& id) const;
    // The name followed by the region part of the active language ("Title" gives "Title_DE" for
    // de_DE), cached by the plain name until the next Init.
    const lang::String& GetLocalizedImageString(const lang::String& name);
    // Null before Init.
    const game::TextGroupSet* GetTextGroupSet() const { return m_textGroupSet; }

    static Localization* _instance;

private:
    Localization();

    void ClearImageNames();

    lang::String m_activeLanguage;
    game::TextGroupSet* m_textGroupSet;
    game::TextGroup* m_activeTextGroup;
    lang::Hashtable<lang::String, lang::String*, lang::Hash<lang::String>> m_imageNames;
    // A text the group lacks is filed on its first lookup, which the sharing workers must not race.
    mutable std::mutex m_lookup;
};

} // namespace UI
