/*
 * Holds pairs of key and replacement and applies them to a text one after another, each pair
 * working on the result of those before it. Text inserted by one pair can therefore be changed by
 * a later one, and the outcome may depend on the table's order.
 */
#include "game/TextFormatter.h"

#include "game/TextGroup.h"
#include "lang/HashtableIterator.h"

namespace game
{

TextFormatter::TextFormatter() = default;

TextFormatter::~TextFormatter() = default;

void TextFormatter::addPair(const lang::String& key, const lang::String& replacement,
                            bool replacementIsTextId)
{
    lang::Tuple<lang::String, bool> pair;
    pair.first = replacement;
    pair.second = replacementIsTextId;
    m_pairs.put(key, pair);
}

void TextFormatter::removePair(const lang::String& key)
{
    m_pairs.remove(key);
}

lang::String TextFormatter::format(const lang::String& text, const TextGroup* group) const
{
    using Iterator = lang::HashtableIterator<lang::String, lang::Tuple<lang::String, bool>>;
    lang::String result = text;
    for (Iterator it(m_pairs); it != Iterator(); ++it)
    {
        // An empty key never matches.
        const lang::String& key = it.key();
        for (int position = result.indexOf(key); position >= 0;)
        {
            const lang::Tuple<lang::String, bool>& pair = it.value();
            const lang::String replacement = group && pair.second ? group->get(pair.first) : pair.first;
            lang::String next;
            next.append(result, 0, position);
            next.append(replacement);
            next.append(result, position + key.length());
            result = next;
            // With key "A" found at position 3, the replacement "AB" resumes the search at 5,
            // behind the insertion, while "B" resumes it at 3.
            const int resume = replacement.indexOf(key) >= 0 ? position + replacement.length() : position;
            position = result.indexOf(key, resume);
        }
    }
    return result;
}

} // namespace game
