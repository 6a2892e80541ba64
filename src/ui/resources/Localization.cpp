/*
 * Chooses one language for the process and answers text and image names in it. Init replaces the
 * text set, matches the device's languages against the set's locales and hands the choice to
 * SetActiveLanguage, which swaps the loaded texts. Lookups of texts share a mutex with that swap,
 * while the cache of image names is used without it.
 */
#include "ui/resources/Localization.h"

#include "game/TextGroup.h"
#include "game/TextGroupSet.h"
#include "lang/HashtableIterator.h"
#include "pf/Locale.h"

namespace UI
{

namespace
{

const char* const DefaultLanguage = "en_EN";
const char* const AllLocales = "ALL";

} // namespace

Localization* Localization::_instance = nullptr;

Localization* Localization::Instance()
{
    // The sharing workers may be the first to ask.
    static std::mutex creation;
    const std::lock_guard<std::mutex> lock(creation);
    if (_instance == nullptr)
    {
        _instance = new Localization();
    }
    return _instance;
}

Localization::Localization()
    : m_activeLanguage(DefaultLanguage), m_textGroupSet(nullptr), m_activeTextGroup(nullptr)
{
}

Localization::~Localization()
{
    if (m_textGroupSet)
    {
        m_textGroupSet->releaseTextGroup(AllLocales);
        delete m_textGroupSet;
    }
    ClearImageNames();
    if (_instance == this)
    {
        _instance = nullptr;
    }
}

void Localization::Init(const lang::String& path)
{
    {
        // The lock is limited to this block because SetActiveLanguage takes the same non-recursive
        // mutex further down; holding it until then would deadlock.
        const std::lock_guard<std::mutex> lock(m_lookup);
        if (m_textGroupSet)
        {
            m_textGroupSet->releaseTextGroup(AllLocales);
            delete m_textGroupSet;
            m_textGroupSet = nullptr;
        }
        m_activeTextGroup = nullptr;
    }
    ClearImageNames();

    auto* const set = new game::TextGroupSet(path);
    try
    {
        set->loadLocaleCodes();
    }
    catch (...)
    {
        // The new set is still known only here, so a failed read must free it. The member stays
        // null and text IDs keep standing for themselves.
        delete set;
        throw;
    }
    m_textGroupSet = set;
    const lang::Array<lang::String>& available = set->getLocales();

    lang::String chosen = DefaultLanguage;
    const lang::Array<lang::String> preferred = pf::Locale().getPreferedLanguages();
    // The device's order decides, not the resource's: with fr_FR before de_DE on the device and
    // both available, fr_FR wins wherever it is listed.
    bool found = false;
    for (int i = 0; !found && i < preferred.size(); ++i)
    {
        for (int j = 0; !found && j < available.size(); ++j)
        {
            if (available[j] == preferred[i])
            {
                chosen = preferred[i];
                found = true;
            }
        }
    }
    SetActiveLanguage(chosen);
}

void Localization::SetActiveLanguage(const lang::String& language)
{
    const std::lock_guard<std::mutex> lock(m_lookup);
    if (!m_textGroupSet)
    {
        return;
    }
    // Cleared before the release, so that a load that throws leaves no pointer to a released
    // group.
    m_activeTextGroup = nullptr;
    m_textGroupSet->releaseTextGroup(AllLocales);
    m_textGroupSet->loadTextGroup(language);
    m_activeTextGroup = m_textGroupSet->getTextGroup(language);
    m_activeLanguage = language;
}

lang::String Localization::GetLocalizedString(const lang::String& id) const
{
    const std::lock_guard<std::mutex> lock(m_lookup);
    return m_activeTextGroup ? m_activeTextGroup->get(id) : id;
}

const lang::String& Localization::GetLocalizedImageString(const lang::String& name)
{
    lang::String* const cached = m_imageNames.get(name);
    if (cached)
    {
        return *cached;
    }
    auto* const localized = new lang::String(name);
    if (m_activeLanguage.length() > 2)
    {
        // Appends from index 2 onwards, underscore included: "en_EN" adds "_EN". A language of two
        // characters or fewer adds nothing.
        localized->append(m_activeLanguage, 2);
    }
    m_imageNames.put(name, localized);
    return *localized;
}

void Localization::ClearImageNames()
{
    // The table holds plain pointers, so the strings are deleted before it is cleared. References
    // handed out earlier end here.
    for (lang::HashtableIterator<lang::String, lang::String*> pair(m_imageNames), end; pair != end; ++pair)
    {
        delete pair.value();
    }
    m_imageNames.clear();
}

} // namespace UI
