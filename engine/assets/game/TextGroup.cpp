/*
 * Keeps texts by ID in one hash table, which even the const get may extend when an ID is missing.
 * Code that calls get while going through the IDs should therefore walk the copy that getIDs
 * makes, not the table.
 */
#include "game/TextGroup.h"

#include "game/TextFormatter.h"
#include "lang/HashtableIterator.h"

namespace game
{

TextGroup::TextGroup() = default;

TextGroup::~TextGroup() = default;

const lang::String& TextGroup::get(const lang::String& id) const
{
    // A plain lookup, which never grows the table, so earlier references stay valid.
    if (!m_texts.containsKey(id))
    {
        // Gives the reference returned below an entry to refer to.
        m_texts.put(id, id);
    }
    return m_texts.get(id);
}

void TextGroup::getIDs(lang::Array<lang::String>& ids) const
{
    ids.clear();
    for (lang::HashtableIterator<lang::String, lang::String> it(m_texts);
         it != lang::HashtableIterator<lang::String, lang::String>(); ++it)
    {
        ids.add(it.key());
    }
}

lang::String TextGroup::getFormatted(const lang::String& id, const TextFormatter& formatter) const
{
    return formatter.format(m_texts.get(id), this);
}

void TextGroup::put(const lang::String& id, const lang::String& text)
{
    m_texts.put(id, text);
}

} // namespace game
