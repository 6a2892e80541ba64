/*
 * Loads text groups from one file on demand and keeps them by locale code. loadLocaleCodes has to
 * run first, because the position of a code in its list selects the group to read, and other codes
 * are refused. A load lets readHeader tell the two layouts apart, passes the position to the
 * matching reader and files the group once it is complete. Callers get raw pointers, so they must
 * not count on them after the locale is released or loaded again.
 */
#include "game/TextGroupSet.h"

#include "game/ResourceFile.h"
#include "game/TextChunk.h"
#include "lang/Exception.h"

namespace game
{

namespace
{

// Stands for all listed locales in loadTextGroup and releaseTextGroup; getTextGroup looks it up
// like any other code.
const lang::String ALL("ALL");

lang::Ptr<TextGroup> readGroup(io::DataInput& in, const lang::Array<lang::String>& ids)
{
    const lang::Ptr<TextGroup> group = new TextGroup();
    for (const lang::String& id : ids)
    {
        // Texts pair with IDs by position. A repeated ID still consumes a text each time, and the
        // last one stays.
        group->put(id, in.readUTF());
    }
    return group;
}

} // namespace

TextGroupSet::TextGroupSet(const lang::String& path) : m_path(path) {}

TextGroupSet::~TextGroupSet() = default;

void TextGroupSet::loadLocaleCodes()
{
    ResourceFile file(m_path);
    io::DataInputStream& in = file.in();
    if (!file.readHeader(ResourceFile::LENGTH_SIGNED))
    {
        // The byte and the block length are read only to reach the codes; readLegacyGroup uses the
        // length to jump over them.
        in.readByte();
        in.readInt();
        m_locales = TextChunk::readStrings(in, in.readByte());
        return;
    }
    file.forEachChunk(ResourceFile::TAG_TEXT,
                      [&](int version)
                      {
                          if (version != TextChunk::VERSION)
                          {
                              return false;
                          }
                          ResourceFile::Chunk sub;
                          // The walk goes on after the codes, so a further "LDAT" would replace
                          // the list.
                          while (file.nextSubChunk(sub))
                          {
                              if (sub.tag == ResourceFile::TAG_LDAT)
                              {
                                  m_locales = TextChunk::readStrings(in, in.readShort());
                              }
                              else
                              {
                                  file.skip(sub.size);
                              }
                          }
                          return true;
                      });
}

TextGroup* TextGroupSet::loadTextGroup(const lang::String& locale)
{
    if (locale == ALL)
    {
        for (int k = 0; k < m_locales.size(); ++k)
        {
            // If one locale throws, those loaded before it stay filed.
            loadTextGroup(m_locales[k]);
        }
        return m_locales.size() > 0 ? m_groups.get(m_locales[0]).ptr() : nullptr;
    }
    const int k = listed(locale, "load");
    ResourceFile file(m_path);
    const lang::Ptr<TextGroup> group =
        file.readHeader(ResourceFile::LENGTH_SIGNED) ? readChunkedGroup(file, k) : readLegacyGroup(file, k);
    // When the file holds no group for the locale, one filed earlier stays in place although the
    // caller gets null.
    if (group)
    {
        m_groups.put(locale, group);
    }
    // The table's reference keeps the group alive after the local one is gone.
    return group.ptr();
}

TextGroup* TextGroupSet::getTextGroup(const lang::String& locale) const
{
    TextGroup* const group = m_groups.get(locale).ptr();
    if (group)
    {
        return group;
    }
    // Called for its exception alone: an unlisted locale fails here with its own message, a listed
    // one goes on to the error below.
    listed(locale, "get");
    lang::throwError(lang::Exception(
        lang::Format("Trying to get TextGroup for language which is not loaded. Language: \"{0}\"", locale)));
}

void TextGroupSet::releaseTextGroup(const lang::String& locale)
{
    if (locale == ALL)
    {
        m_groups.clear();
        return;
    }
    listed(locale, "release");
    m_groups.remove(locale);
}

int TextGroupSet::listed(const lang::String& locale, const char* operation) const
{
    const int k = m_locales.indexOf(locale);
    if (k < 0)
    {
        lang::throwError(lang::Exception(
            lang::Format("Trying to {0} TextGroup for language not present in data file. Language: \"{1}\"",
                         operation, locale)));
    }
    return k;
}

lang::Ptr<TextGroup> TextGroupSet::readChunkedGroup(ResourceFile& file, int k) const
{
    io::DataInputStream& in = file.in();
    lang::Ptr<TextGroup> found;
    file.forEachChunk(ResourceFile::TAG_TEXT,
                      [&](int version)
                      {
                          if (version != TextChunk::VERSION)
                          {
                              return false;
                          }
                          lang::Array<lang::String> ids;
                          // Number of "TXGP" chunks passed so far in this "TEXT" chunk. For k = 2
                          // the first two are skipped, which raises it to 2, and the third is
                          // read.
                          int counter = 0;
                          ResourceFile::Chunk sub;
                          while (!found && file.nextSubChunk(sub))
                          {
                              if (sub.tag == ResourceFile::TAG_LIDS)
                              {
                                  ids = TextChunk::readStrings(in, in.readShort());
                              }
                              else if (sub.tag == ResourceFile::TAG_TXGP && ids.size() == 0)
                              {
                                  // A group does not carry its own number of texts, so it cannot
                                  // be read without the IDs. An empty ID list ends here too, even
                                  // when the group is not the wanted one.
                                  lang::throwError(io::IOException(lang::Format(
                                      "Missing LIDS chunk before TXGP chunk in file {0}", m_path)));
                              }
                              else if (sub.tag == ResourceFile::TAG_TXGP && counter == k)
                              {
                                  found = readGroup(in, ids);
                              }
                              else
                              {
                                  counter += sub.tag == ResourceFile::TAG_TXGP ? 1 : 0;
                                  file.skip(sub.size);
                              }
                          }
                          // Reading stops at the group: nothing after it is walked.
                          file.skip(file.available());
                          return true;
                      });
    return found;
}

lang::Ptr<TextGroup> TextGroupSet::readLegacyGroup(ResourceFile& file, int k) const
{
    io::DataInputStream& in = file.in();
    in.readByte();
    // The length covers the count and the codes, so this lands on the count of the IDs.
    file.skip(in.readInt());
    const lang::Array<lang::String> ids = TextChunk::readStrings(in, in.readShort());
    // Offset entries take 4 bytes, and each counts from just behind itself. For k = 2 this passes
    // 8 bytes, the next read takes the third entry, and the skip by its value lands on the group.
    file.skip(4 * k);
    file.skip(in.readInt());
    return readGroup(in, ids);
}

} // namespace game
