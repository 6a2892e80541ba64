/*
 * Turns a JSON description into a resource file and back. pack parses the JSON and sends each
 * entry of "chunks" to packChunk, which picks a packer by tag and version or takes the body as
 * hex; a ResourceFileWriter collects the chunks and writes them at the end. dump goes the other
 * way: the chunk classes read the bodies, and their fields go into a cJSON tree that is then
 * printed. Both directions share the tables of 16-bit fields. While packing, the place of a value,
 * such as chunks[0].sprites[2].x, is passed along for the error message.
 */
#include "common/ResourceDescription.h"

#include "common/ResourceFileWriter.h"
#include "crypto/KeyStore.h"
#include "game/CompoSpriteChunk.h"
#include "game/FontChunk.h"
#include "game/ResourceFile.h"
#include "game/SpriteSheetChunk.h"
#include "game/TextChunk.h"
#include "lang/Array.h"
#include "lang/Exception.h"

#include <cJSON.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

namespace tools
{

namespace
{

// Packing: every value is checked where it is read, and the first fault names its place.

class JsonTree
{
public:
    // Takes ownership of the tree, which may be null when parsing failed.
    explicit JsonTree(cJSON* root) : m_root(root) {}
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;
    // cJSON_Delete ignores null, so nothing is freed after release or a failed parse.
    ~JsonTree() { cJSON_Delete(m_root); }
    cJSON* root() const { return m_root; }
    // Hands the tree over to the caller.
    cJSON* release()
    {
        cJSON* const root = m_root;
        m_root = nullptr;
        return root;
    }

private:
    cJSON* m_root;
};

// Ends the whole packing with one message made of place and fault, such as "chunks[0].image: must
// be a string".
[[noreturn]] void fail(const lang::String& where, const lang::String& what)
{
    lang::throwError(lang::Exception(lang::Format("{0}: {1}", where, what)));
}

lang::String memberPath(const lang::String& where, const char* name)
{
    return where + "." + name;
}

// "chunks" and 2 give "chunks[2]"; indexes count from 0.
lang::String elementPath(const lang::String& where, int index)
{
    return lang::Format("{0}[{1}]", where, index).format();
}

// Refuses members other than the given ones, so that a misspelt name is not silently dropped.
void onlyMembers(const cJSON* object, const lang::String& where, std::initializer_list<const char*> names)
{
    // A known name that occurs twice passes here, and the lookup by name then takes the first of
    // them.
    for (const cJSON* member = object->child; member; member = member->next)
    {
        bool known = false;
        for (const char* name : names)
        {
            known = known || std::strcmp(member->string, name) == 0;
        }
        if (!known)
        {
            fail(where, lang::Format("unknown member \"{0}\"", member->string).format());
        }
    }
}

// Never returns null, so callers can use the result directly. A member whose value is JSON null
// counts as present and is left to the type check of the caller.
const cJSON* member(const cJSON* object, const char* name, const lang::String& where)
{
    const cJSON* const value = cJSON_GetObjectItemCaseSensitive(object, name);
    if (!value)
    {
        fail(where, lang::Format("missing \"{0}\"", name).format());
    }
    return value;
}

long long integerValue(const cJSON* value, const lang::String& where, long long low, long long high)
{
    // NAN stands for anything that is not a number. Every comparison with it is false, so the
    // negated range test below refuses it together with values out of range; the floor test then
    // refuses fractions such as 1.5.
    const double number = cJSON_IsNumber(value) ? value->valuedouble : NAN;
    if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high)) ||
        number != std::floor(number))
    {
        char range[64];
        std::snprintf(range, sizeof range, "must be an integer from %lld to %lld", low, high);
        fail(where, range);
    }
    // Exact for the ranges used here, the widest of which ends at 0xFFFFFFFF, since a double holds
    // every integer up to 2^53.
    return static_cast<long long>(number);
}

short shortMember(const cJSON* object, const char* name, const lang::String& where)
{
    // The range is that of a 16-bit short, so the cast loses nothing: 32767 passes and 32768 is
    // refused.
    return static_cast<short>(
        integerValue(member(object, name, where), memberPath(where, name), -32768, 32767));
}

lang::String stringMember(const cJSON* object, const char* name, const lang::String& where)
{
    const cJSON* const value = member(object, name, where);
    if (!cJSON_IsString(value))
    {
        fail(memberPath(where, name), "must be a string");
    }
    return lang::String(value->valuestring);
}

// The elements of an array member; an absent optional member is an empty array.
const cJSON* arrayMember(const cJSON* object, const char* name, const lang::String& where,
                         bool optional = false)
{
    // optional excuses only a missing member; one that is present but no array still fails below.
    // An empty array gives null as well, because it has no child, so callers simply loop until
    // null.
    if (optional && !cJSON_GetObjectItemCaseSensitive(object, name))
    {
        return nullptr;
    }
    const cJSON* const value = member(object, name, where);
    if (!cJSON_IsArray(value))
    {
        fail(memberPath(where, name), "must be an array");
    }
    return value->child;
}

// Returns the element it checked, so that the check can stand inside the call that uses it.
const cJSON* objectAt(const cJSON* element, const lang::String& where)
{
    if (!cJSON_IsObject(element))
    {
        fail(where, "must be an object");
    }
    return element;
}

// Packs four characters with the first in the highest byte, so "SPRT" gives 0x53505254. The
// numeric form is for tags that cannot be written as such a text, and newChunk uses it in the same
// way.
int tagOf(const cJSON* chunk, const lang::String& where)
{
    const cJSON* const tag = member(chunk, "tag", where);
    const lang::String path = memberPath(where, "tag");
    if (cJSON_IsString(tag))
    {
        // strlen counts bytes, so a character outside ASCII, which takes two or more in UTF-8,
        // uses up more than one of the four.
        if (std::strlen(tag->valuestring) != 4)
        {
            fail(path, "must be four characters or a 32-bit number");
        }
        // Read as unsigned, so that a byte of 0x80 or more does not spread its sign bit over the
        // bytes above it.
        const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(tag->valuestring);
        return static_cast<int>((static_cast<unsigned int>(bytes[0]) << 24) | (bytes[1] << 16) |
                                (bytes[2] << 8) | bytes[3]);
    }
    // The tag is an int with the same 32 bits: 0xFFFFFFFF becomes -1. newChunk turns it back into
    // the unsigned number.
    return static_cast<int>(static_cast<unsigned int>(integerValue(tag, path, 0, 0xFFFFFFFFLL)));
}

lang::Array<unsigned char> hexMember(const cJSON* chunk, const lang::String& where)
{
    const lang::String text = stringMember(chunk, "hex", where);
    lang::Array<unsigned char> bytes;
    // Two digits make a byte, so "0aff" asks for 2 bytes.
    if (!crypto::KeyStore::decodeHex(text.c_str(), text.length() / 2, bytes))
    {
        fail(memberPath(where, "hex"), "must be pairs of hexadecimal digits");
    }
    return bytes;
}

// The 16-bit fields of a record by their JSON names, which packing and dumping share.
template <class Record> struct ShortField
{
    const char* name;
    short Record::*member;
};

// The order here is the order of the members in a dump, while packing finds them by name. A field
// added here also has to be allowed in the onlyMembers list of packSprites, or packing would
// refuse what dump wrote. The same holds for the tables below and their packers.
const ShortField<game::SpriteSheetChunk::Sprite> SPRITE_FIELDS[] = {
    {"x", &game::SpriteSheetChunk::Sprite::x},       {"y", &game::SpriteSheetChunk::Sprite::y},
    {"w", &game::SpriteSheetChunk::Sprite::width},   {"h", &game::SpriteSheetChunk::Sprite::height},
    {"px", &game::SpriteSheetChunk::Sprite::pivotX}, {"py", &game::SpriteSheetChunk::Sprite::pivotY},
};
// The glyph's code is not in the table: it ranges up to 65535, which does not fit a short, so
// packFont and fontJson handle it by themselves.
const ShortField<game::FontChunk::Glyph> GLYPH_FIELDS[] = {
    {"x", &game::FontChunk::Glyph::x},
    {"y", &game::FontChunk::Glyph::y},
    {"w", &game::FontChunk::Glyph::width},
    {"h", &game::FontChunk::Glyph::height},
    {"baseline", &game::FontChunk::Glyph::baseline},
};
const ShortField<game::CompoSpriteChunk::Part> PART_FIELDS[] = {
    {"x", &game::CompoSpriteChunk::Part::x},
    {"y", &game::CompoSpriteChunk::Part::y},
};
const ShortField<game::CompoSpriteChunk::Extra> EXTRA_FIELDS[] = {
    {"a", &game::CompoSpriteChunk::Extra::a},
    {"b", &game::CompoSpriteChunk::Extra::b},
};

// Every field of the table is required; one that is missing or out of range throws, before the
// caller has added the record to its list.
template <class Record, size_t N>
void packShorts(const cJSON* object, const lang::String& where, const ShortField<Record> (&fields)[N],
                Record& record)
{
    for (const ShortField<Record>& field : fields)
    {
        record.*field.member = shortMember(object, field.name, where);
    }
}

// Hands each element of an array member, which must be an object, to each with its place.
template <class Each>
void forEachObject(const cJSON* parent, const char* name, const lang::String& where, bool optional, Each each)
{
    const lang::String list = memberPath(where, name);
    int index = 0;
    // index moves with element only to name the place, as in "chunks[0].glyphs[3]". With optional
    // set, a missing array means that each is not called at all.
    for (const cJSON* element = arrayMember(parent, name, where, optional); element;
         element = element->next, ++index)
    {
        const lang::String at = elementPath(list, index);
        each(objectAt(element, at), at);
    }
}

// The sheet is built completely before it goes to the writer, so a fault in any record leaves the
// writer without a half-filled chunk. The other packers keep to the same order.
void packSprites(const cJSON* chunk, const lang::String& where, ResourceFileWriter& writer)
{
    // tag and version are allowed although nothing here reads them, because packChunk has already
    // done so.
    onlyMembers(chunk, where, {"tag", "version", "image", "sprites"});
    game::SpriteSheetChunk sheet;
    sheet.image = stringMember(chunk, "image", where);
    forEachObject(chunk, "sprites", where, false,
                  [&](const cJSON* record, const lang::String& at)
                  {
                      onlyMembers(record, at, {"name", "x", "y", "w", "h", "px", "py"});
                      game::SpriteSheetChunk::Sprite sprite;
                      sprite.name = stringMember(record, "name", at);
                      packShorts(record, at, SPRITE_FIELDS, sprite);
                      sheet.sprites.add(sprite);
                  });
    writer.add(sheet);
}

void packFont(const cJSON* chunk, const lang::String& where, ResourceFileWriter& writer)
{
    onlyMembers(chunk, where, {"tag", "version", "image", "leading", "tracking", "glyphs"});
    game::FontChunk font;
    font.image = stringMember(chunk, "image", where);
    font.leading = shortMember(chunk, "leading", where);
    font.tracking = shortMember(chunk, "tracking", where);
    forEachObject(chunk, "glyphs", where, false,
                  [&](const cJSON* record, const lang::String& at)
                  {
                      onlyMembers(record, at, {"code", "x", "y", "w", "h", "baseline"});
                      game::FontChunk::Glyph glyph;
                      // Checked as an unsigned 16-bit value, unlike the fields of the table: 65535
                      // passes, -1 does not.
                      glyph.code = static_cast<unsigned short>(
                          integerValue(member(record, "code", at), memberPath(at, "code"), 0, 65535));
                      packShorts(record, at, GLYPH_FIELDS, glyph);
                      font.glyphs.add(glyph);
                  });
    writer.add(font);
}

// Takes the version, unlike the other packers, because more than one may get here: it decides
// whether extra entries are allowed and is handed on to the writer.
void packComposites(const cJSON* chunk, int version, const lang::String& where, ResourceFileWriter& writer)
{
    onlyMembers(chunk, where, {"tag", "version", "composites"});
    game::CompoSpriteChunk composites;
    forEachObject(chunk, "composites", where, false,
                  [&](const cJSON* object, const lang::String& at)
                  {
                      onlyMembers(object, at, {"name", "parts", "extra"});
                      game::CompoSpriteChunk::Record record;
                      record.name = stringMember(object, "name", at);
                      forEachObject(object, "parts", at, false,
                                    [&](const cJSON* partObject, const lang::String& partAt)
                                    {
                                        onlyMembers(partObject, partAt, {"sprite", "x", "y"});
                                        game::CompoSpriteChunk::Part part;
                                        part.sprite = stringMember(partObject, "sprite", partAt);
                                        packShorts(partObject, partAt, PART_FIELDS, part);
                                        record.parts.add(part);
                                    });
                      // "extra" may be left out, as compositesJson does for versions other than 2;
                      // the record then keeps an empty list.
                      forEachObject(object, "extra", at, true,
                                    [&](const cJSON* extraObject, const lang::String& extraAt)
                                    {
                                        // Tested for each entry, so an empty "extra" array passes
                                        // in any version and only a real entry is refused.
                                        if (version != 2)
                                        {
                                            fail(extraAt, "extra entries need version 2");
                                        }
                                        onlyMembers(extraObject, extraAt, {"name", "a", "b"});
                                        game::CompoSpriteChunk::Extra extra;
                                        extra.name = stringMember(extraObject, "name", extraAt);
                                        packShorts(extraObject, extraAt, EXTRA_FIELDS, extra);
                                        record.extras.add(extra);
                                    });
                      composites.records.add(record);
                  });
    writer.add(composites, version);
}

// first is the first element, or null for an empty array, which gives an empty result. list serves
// only to name a wrong element.
lang::Array<lang::String> stringArray(const cJSON* first, const lang::String& list)
{
    lang::Array<lang::String> strings;
    int index = 0;
    for (const cJSON* element = first; element; element = element->next, ++index)
    {
        if (!cJSON_IsString(element))
        {
            fail(elementPath(list, index), "must be a string");
        }
        strings.add(lang::String(element->valuestring));
    }
    return strings;
}

void packTexts(const cJSON* chunk, const lang::String& where, ResourceFileWriter& writer)
{
    onlyMembers(chunk, where, {"tag", "version", "locales", "ids", "groups"});
    game::TextChunk texts;
    texts.locales = stringArray(arrayMember(chunk, "locales", where), memberPath(where, "locales"));
    texts.ids = stringArray(arrayMember(chunk, "ids", where), memberPath(where, "ids"));
    const lang::String list = memberPath(where, "groups");
    int index = 0;
    // The groups are arrays and not objects, so forEachObject does not fit and the loop is written
    // out.
    for (const cJSON* group = arrayMember(chunk, "groups", where); group; group = group->next, ++index)
    {
        const lang::String at = elementPath(list, index);
        if (!cJSON_IsArray(group))
        {
            fail(at, "must be an array");
        }
        // Passing the group's own place on gives messages such as "chunks[0].groups[1][2]: must be
        // a string".
        texts.groups.add(stringArray(group->child, at));
    }
    writer.add(texts);
}

void packChunk(const cJSON* chunk, const lang::String& where, ResourceFileWriter& writer)
{
    const int tag = tagOf(chunk, where);
    // Limited to 16 bits because the version is stored as a short, which chunksJson reads back
    // with readShort.
    const int version = static_cast<int>(
        integerValue(member(chunk, "version", where), memberPath(where, "version"), -32768, 32767));
    // Comes before the tests of the tag, so a body given as hex is taken byte for byte even under
    // a tag that has a packer of its own. This is what lets a chunk dumped by rawJson be packed
    // again.
    if (cJSON_GetObjectItemCaseSensitive(chunk, "hex"))
    {
        onlyMembers(chunk, where, {"tag", "version", "hex"});
        const lang::Array<unsigned char> body = hexMember(chunk, where);
        writer.add(tag, version, body.data(), body.size());
    }
    else if (tag == game::ResourceFile::TAG_SPRT && version == game::SpriteSheetChunk::VERSION)
    {
        packSprites(chunk, where, writer);
    }
    else if (tag == game::ResourceFile::TAG_FONT && version == game::FontChunk::VERSION)
    {
        packFont(chunk, where, writer);
    }
    else if (tag == game::ResourceFile::TAG_COMP && game::CompoSpriteChunk::readsVersion(version))
    {
        packComposites(chunk, version, where, writer);
    }
    else if (tag == game::ResourceFile::TAG_TEXT && version == game::TextChunk::VERSION)
    {
        packTexts(chunk, where, writer);
    }
    else
    {
        // Also reached by a known tag with a version its packer does not handle.
        fail(where, "a chunk of this tag and version needs its body as \"hex\"");
    }
}

// Dumping: the chunk bodies as the readers take them.

lang::String tagText(int tag)
{
    // The reverse of tagOf: the shifts are 24, 16, 8 and 0, so the highest byte comes out first.
    // Meant for tags that passed isPrintableTag, as a zero byte would end the text early.
    char text[5];
    for (int i = 0; i < 4; ++i)
    {
        text[i] = static_cast<char>(static_cast<unsigned int>(tag) >> (24 - 8 * i));
    }
    text[4] = 0;
    return lang::String(text);
}

// True when all four bytes are printable ASCII, 0x20 to 0x7E. Such a tag makes a string of exactly
// four bytes, which tagOf accepts again.
bool isPrintableTag(int tag)
{
    for (int i = 0; i < 4; ++i)
    {
        const unsigned int c = (static_cast<unsigned int>(tag) >> (24 - 8 * i)) & 0xFF;
        if (c < 0x20 || c > 0x7E)
        {
            return false;
        }
    }
    return true;
}

// Starts the object that the body functions fill; it belongs to the caller until it is added to a
// tree.
cJSON* newChunk(int tag, int version)
{
    cJSON* const chunk = cJSON_CreateObject();
    if (isPrintableTag(tag))
    {
        cJSON_AddStringToObject(chunk, "tag", tagText(tag).c_str());
    }
    else
    {
        // Through unsigned int, since tagOf refuses negative numbers: a tag of -1 is written as
        // 4294967295.
        cJSON_AddNumberToObject(chunk, "tag", static_cast<double>(static_cast<unsigned int>(tag)));
    }
    cJSON_AddNumberToObject(chunk, "version", version);
    return chunk;
}

// The counterpart of packShorts over the same tables, so a dumped record has every 16-bit member
// that packing requires.
template <class Record, size_t N>
void dumpShorts(cJSON* object, const ShortField<Record> (&fields)[N], const Record& record)
{
    for (const ShortField<Record>& field : fields)
    {
        cJSON_AddNumberToObject(object, field.name, record.*field.member);
    }
}

cJSON* spritesJson(const game::SpriteSheetChunk& sheet)
{
    cJSON* const chunk = newChunk(game::ResourceFile::TAG_SPRT, game::SpriteSheetChunk::VERSION);
    cJSON_AddStringToObject(chunk, "image", sheet.image.c_str());
    // The array is already part of chunk here, so records added to it later are freed along with
    // the chunk.
    cJSON* const sprites = cJSON_AddArrayToObject(chunk, "sprites");
    for (const game::SpriteSheetChunk::Sprite& sprite : sheet.sprites)
    {
        cJSON* const record = cJSON_CreateObject();
        cJSON_AddStringToObject(record, "name", sprite.name.c_str());
        dumpShorts(record, SPRITE_FIELDS, sprite);
        cJSON_AddItemToArray(sprites, record);
    }
    return chunk;
}

cJSON* fontJson(const game::FontChunk& font)
{
    cJSON* const chunk = newChunk(game::ResourceFile::TAG_FONT, game::FontChunk::VERSION);
    cJSON_AddStringToObject(chunk, "image", font.image.c_str());
    cJSON_AddNumberToObject(chunk, "leading", font.leading);
    cJSON_AddNumberToObject(chunk, "tracking", font.tracking);
    cJSON* const glyphs = cJSON_AddArrayToObject(chunk, "glyphs");
    for (const game::FontChunk::Glyph& glyph : font.glyphs)
    {
        cJSON* const record = cJSON_CreateObject();
        // Written apart from the table, as packFont reads it.
        cJSON_AddNumberToObject(record, "code", glyph.code);
        dumpShorts(record, GLYPH_FIELDS, glyph);
        cJSON_AddItemToArray(glyphs, record);
    }
    return chunk;
}

// The version comes from the file and is written back, so that packing the dump gives a chunk of
// the same version.
cJSON* compositesJson(const game::CompoSpriteChunk& composites, int version)
{
    cJSON* const chunk = newChunk(game::ResourceFile::TAG_COMP, version);
    cJSON* const records = cJSON_AddArrayToObject(chunk, "composites");
    for (const game::CompoSpriteChunk::Record& record : composites.records)
    {
        cJSON* const object = cJSON_CreateObject();
        cJSON_AddStringToObject(object, "name", record.name.c_str());
        cJSON* const parts = cJSON_AddArrayToObject(object, "parts");
        for (const game::CompoSpriteChunk::Part& part : record.parts)
        {
            cJSON* const partObject = cJSON_CreateObject();
            cJSON_AddStringToObject(partObject, "sprite", part.sprite.c_str());
            dumpShorts(partObject, PART_FIELDS, part);
            cJSON_AddItemToArray(parts, partObject);
        }
        // In version 2 the member is written even when the list is empty; in other versions it is
        // left out, as packComposites refuses its entries there.
        if (version == 2)
        {
            cJSON* const extras = cJSON_AddArrayToObject(object, "extra");
            for (const game::CompoSpriteChunk::Extra& extra : record.extras)
            {
                cJSON* const extraObject = cJSON_CreateObject();
                cJSON_AddStringToObject(extraObject, "name", extra.name.c_str());
                dumpShorts(extraObject, EXTRA_FIELDS, extra);
                cJSON_AddItemToArray(extras, extraObject);
            }
        }
        cJSON_AddItemToArray(records, object);
    }
    return chunk;
}

cJSON* stringsJson(const lang::Array<lang::String>& strings)
{
    cJSON* const array = cJSON_CreateArray();
    for (const lang::String& text : strings)
    {
        cJSON_AddItemToArray(array, cJSON_CreateString(text.c_str()));
    }
    return array;
}

cJSON* textsJson(const game::TextChunk& texts)
{
    cJSON* const chunk = newChunk(game::ResourceFile::TAG_TEXT, game::TextChunk::VERSION);
    cJSON_AddItemToObject(chunk, "locales", stringsJson(texts.locales));
    cJSON_AddItemToObject(chunk, "ids", stringsJson(texts.ids));
    cJSON* const groups = cJSON_AddArrayToObject(chunk, "groups");
    for (const lang::Array<lang::String>& group : texts.groups)
    {
        // One inner array per group, in the nesting that packTexts expects.
        cJSON_AddItemToArray(groups, stringsJson(group));
    }
    return chunk;
}

// The description of a body that the readers read, or null for a tag and version they skip.
cJSON* bodyJson(int tag, int version, io::DataInput& in)
{
    // On a match the body is read from in. Without one, nothing has been read when null is
    // returned, and chunksJson relies on that to fetch the same bytes itself. Texts also give null
    // here, as chunksJson tries them on the raw bytes.
    if (tag == game::ResourceFile::TAG_SPRT && version == game::SpriteSheetChunk::VERSION)
    {
        game::SpriteSheetChunk sheet;
        sheet.read(in);
        return spritesJson(sheet);
    }
    if (tag == game::ResourceFile::TAG_FONT && version == game::FontChunk::VERSION)
    {
        game::FontChunk font;
        font.read(in);
        return fontJson(font);
    }
    if (tag == game::ResourceFile::TAG_COMP && game::CompoSpriteChunk::readsVersion(version))
    {
        game::CompoSpriteChunk composites;
        composites.read(in, version);
        return compositesJson(composites, version);
    }
    return nullptr;
}

// Writes the body as two lower-case digits a byte, the form that hexMember reads back.
cJSON* rawJson(int tag, int version, const lang::Array<unsigned char>& body)
{
    static const char DIGITS[] = "0123456789abcdef";
    const int size = body.size();
    lang::Array<char> hex;
    // One place more than the digits for the closing zero: 3 bytes need 7 characters, an empty
    // body just 1.
    hex.resize(2 * size + 1);
    for (int i = 0; i < size; ++i)
    {
        // The high half comes first, so 0x3f becomes "3f".
        hex[2 * i] = DIGITS[body[i] >> 4];
        hex[2 * i + 1] = DIGITS[body[i] & 15];
    }
    hex[2 * size] = 0;
    cJSON* const chunk = newChunk(tag, version);
    cJSON_AddStringToObject(chunk, "hex", hex.data());
    return chunk;
}

// The one body of a file without the magic: a sprite sheet's or a font's, whichever reads up to the
// end of the file, else texts in the legacy text layout the writer makes, else the first body that
// reads at all.
cJSON* legacyJson(const void* data, int size, const lang::String& path)
{
    // The best candidate so far, owned by this function until it is returned.
    cJSON* found = nullptr;
    bool exact = false;
    std::exception_ptr sheetError;
    for (const int tag : {game::ResourceFile::TAG_SPRT, game::ResourceFile::TAG_FONT})
    {
        // Each attempt gets a reader of its own, because the one before has moved through the data
        // or stopped in the middle of it.
        game::ResourceFile file(data, size, path);
        file.readHeader(game::ResourceFile::LENGTH_UNSIGNED);
        try
        {
            cJSON* const body = bodyJson(tag, 1, file.in());
            exact = file.available() == 0;
            // An exact body replaces an earlier inexact one, but an inexact one never does. If the
            // sheet leaves 4 bytes over and the font none, the font wins; if both leave some, the
            // sheet stays.
            if (!found || exact)
            {
                cJSON_Delete(found);
                found = body;
            }
            else
            {
                cJSON_Delete(body);
            }
        }
        catch (const lang::Throwable&)
        {
            if (tag == game::ResourceFile::TAG_SPRT)
            {
                // Kept for the case that nothing fits: the sheet's error is then reported, while a
                // font's is dropped.
                sheetError = std::current_exception();
            }
        }
        if (exact)
        {
            break;
        }
    }
    game::TextChunk texts;
    // Texts are tried only when neither attempt ended exactly, and then win over a body that left
    // bytes unread, which is freed here.
    if (!exact && texts.readLegacy(data, size))
    {
        cJSON_Delete(found);
        return textsJson(texts);
    }
    if (!found)
    {
        std::rethrow_exception(sheetError);
    }
    return found;
}

cJSON* chunksJson(game::ResourceFile& file)
{
    // Owns the array while the chunks are read, so a reader that throws half way does not leak the
    // entries gathered so far.
    JsonTree tree(cJSON_CreateArray());
    game::ResourceFile::Chunk header;
    while (file.nextChunk(header))
    {
        io::DataInputStream& in = file.in();
        // The version is the first two bytes of the chunk and is counted in header.size, hence the
        // 2 taken off below.
        const int version = in.readShort();
        cJSON* body = bodyJson(header.tag, version, in);
        if (!body)
        {
            // A body that runs past the end is what the readers skip: the bytes up to the end.
            const int size = header.size - 2 < file.available() ? header.size - 2 : file.available();
            // With header.size 20 the body should have 18 bytes; if only 10 are left in the file,
            // 10 are taken.
            lang::Array<unsigned char> bytes;
            bytes.resize(size);
            in.readFully(bytes.data(), size);
            // The texts come out spelt out only in the form the writer makes; the rest as the bytes.
            game::TextChunk texts;
            // The tests run in this order, so the text reader sees only bodies of its own tag and
            // version. If it returns false the bytes are still at hand for rawJson, and nothing is
            // lost.
            const bool spelt = header.tag == game::ResourceFile::TAG_TEXT &&
                               version == game::TextChunk::VERSION && texts.read(bytes.data(), size);
            body = spelt ? textsJson(texts) : rawJson(header.tag, version, bytes);
        }
        cJSON_AddItemToArray(tree.root(), body);
    }
    // Gives up ownership at the last step, when nothing more can throw.
    return tree.release();
}

} // namespace

// Nothing reaches out until the whole description has been checked and packed, so a fault in it
// leaves the stream untouched.
void ResourceDescription::pack(const lang::String& json, io::OutputStream& out)
{
    const JsonTree tree(cJSON_Parse(json.c_str()));
    const lang::String where("description");
    // Text that does not parse gives a null root, which is no object either, so both faults end
    // here.
    if (!cJSON_IsObject(tree.root()))
    {
        fail(where, "not a JSON object");
    }
    onlyMembers(tree.root(), where, {"legacy", "chunks"});
    const cJSON* const legacy = cJSON_GetObjectItemCaseSensitive(tree.root(), "legacy");
    // A missing member is the same as false, because cJSON_IsTrue is false for null further down.
    if (legacy && !cJSON_IsBool(legacy))
    {
        fail(memberPath(where, "legacy"), "must be true or false");
    }
    ResourceFileWriter writer;
    // Places inside chunks start at "chunks" without the "description" in front, as in
    // "chunks[0].tag".
    const lang::String list("chunks");
    int index = 0;
    for (const cJSON* chunk = arrayMember(tree.root(), "chunks", where); chunk; chunk = chunk->next, ++index)
    {
        const lang::String at = elementPath(list, index);
        packChunk(objectAt(chunk, at), at, writer);
    }
    if (cJSON_IsTrue(legacy))
    {
        // dump likewise reads such a file as a single body, so neither none nor two could be told
        // apart later.
        if (writer.chunkCount() != 1)
        {
            fail(list, "a legacy file holds exactly one chunk");
        }
        writer.writeLegacy(out);
    }
    else
    {
        writer.write(out);
    }
}

// Output for a file with chunks lists them in file order; a file whose header is not recognised
// becomes one entry with "legacy" set to true, which pack turns back into the legacy form.
lang::String ResourceDescription::dump(const void* data, int size, const lang::String& path)
{
    game::ResourceFile file(data, size, path);
    const bool chunked = file.readHeader(game::ResourceFile::LENGTH_UNSIGNED);
    const JsonTree tree(cJSON_CreateObject());
    cJSON_AddBoolToObject(tree.root(), "legacy", !chunked);
    cJSON* const chunks = chunked ? chunksJson(file) : cJSON_CreateArray();
    // Attached before legacyJson runs, so that the tree frees the array should that call throw.
    cJSON_AddItemToObject(tree.root(), "chunks", chunks);
    if (!chunked)
    {
        // Gets the original data and not file, since it starts a new reader for each attempt.
        cJSON_AddItemToArray(chunks, legacyJson(data, size, path));
    }
    char* const text = cJSON_Print(tree.root());
    const lang::String result(text);
    // cJSON_Print allocated the text, so it goes back through cJSON's own free function once
    // result has been built from it.
    cJSON_free(text);
    return result;
}

} // namespace tools
