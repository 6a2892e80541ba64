#pragma once

#include "lang/Array.h"
#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/String.h"

namespace game
{

class TextFormatter;

// The texts of one locale by text ID, as a text group set loads them. A missing ID reads as the ID
// itself, so an untranslated text shows its ID.
class TextGroup : public lang::Object
{
public:
    TextGroup();
    ~TextGroup() override;

    // The text of the ID. An ID the group lacks is filed with itself as its text, so later calls and
    // getIDs find it. The reference lasts until the group changes.
    const lang::String& get(const lang::String& id) const;
    // Every ID of the group in the table's order, those that get added included.
    void getIDs(lang::Array<lang::String>& ids) const;
    // The text of the ID, or "" for a missing one (which is not filed), through the formatter with this
    // group.
    lang::String getFormatted(const lang::String& id, const TextFormatter& formatter) const;

    // Files the text under the ID, replacing one filed there.
    void put(const lang::String& id, const lang::String& text);

private:
    // get files missing IDs on const groups.
    mutable lang::Hashtable<lang::String, lang::String, lang::Hash<lang::String>> m_texts;
};

} // namespace game
