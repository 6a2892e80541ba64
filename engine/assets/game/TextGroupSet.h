#pragma once

#include "game/TextGroup.h"
#include "lang/Array.h"
#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace game
{

class ResourceFile;

// One localised text file: its locale codes, and the text groups of the locales loaded so far, so that
// only the languages in use stay in memory. Every load reads the file anew. The file is a "TEXT" chunk
// of "LDAT" locale codes, "LIDS" text IDs and one "TXGP" group per locale, whose sub-chunks run to the
// end of the file, or the headerless legacy text layout.
class TextGroupSet : public lang::Object
{
public:
    // Reads nothing.
    explicit TextGroupSet(const lang::String& path);
    ~TextGroupSet() override;

    // Reads the locale codes; a file holding none (or only chunks of other versions) gives none. The
    // stream's and the container's errors pass; the list changes only after a whole "LDAT" is read.
    void loadLocaleCodes();
    const lang::Array<lang::String>& getLocales() const { return m_locales; }

    // Loads and files the group of a listed locale and returns it, or null when the file holds no group
    // for it; "ALL" loads every listed locale and returns the first one's. lang::Exception for a locale
    // not listed, io::IOException "Missing LIDS chunk before TXGP chunk in file {0}" for texts before
    // any ID, and the stream's and container's errors; a failing load files nothing.
    TextGroup* loadTextGroup(const lang::String& locale);
    // The loaded group; lang::Exception for a locale not listed or not loaded.
    TextGroup* getTextGroup(const lang::String& locale) const;
    // Drops the group of a listed locale, or every group for "ALL"; lang::Exception for a locale not
    // listed.
    void releaseTextGroup(const lang::String& locale);

private:
    // The position of the locale in the list; lang::Exception with the operation's message otherwise.
    int listed(const lang::String& locale, const char* operation) const;
    // The k-th group of the chunked layout, or null when the data ends before it.
    lang::Ptr<TextGroup> readChunkedGroup(ResourceFile& file, int k) const;
    lang::Ptr<TextGroup> readLegacyGroup(ResourceFile& file, int k) const;

    lang::Array<lang::String> m_locales;
    lang::Hashtable<lang::String, lang::Ptr<TextGroup>, lang::Hash<lang::String>> m_groups;
    lang::String m_path;
};

} // namespace game
