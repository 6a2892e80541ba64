#pragma once

#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/String.h"
#include "lang/Tuple.h"

namespace game
{

class TextGroup;

// Fills placeholders in a text: each key as it is written in the text is replaced by literal text or
// by the text of an ID in a text group.
class TextFormatter : public lang::Object
{
public:
    TextFormatter();
    ~TextFormatter() override;

    // Replaces a pair with the same key.
    void addPair(const lang::String& key, const lang::String& replacement, bool replacementIsTextId);
    void removePair(const lang::String& key);

    // The text with every occurrence of each key replaced, pair by pair in the table's order. A text-ID
    // replacement is looked up in the group (which files an ID it lacks), or inserted as it is without
    // a group. The search goes on from the start of each insertion, so a key that an insertion forms
    // with the text after it is replaced too; an insertion holding its own key is passed over instead,
    // which would otherwise expand without end.
    lang::String format(const lang::String& text, const TextGroup* group) const;

private:
    lang::Hashtable<lang::String, lang::Tuple<lang::String, bool>, lang::Hash<lang::String>> m_pairs;
};

} // namespace game
