#include "Containers/DataDictionary.h"

#include "Containers/TypeConverter.h"
#include "Containers/XMLNestingCheck.h"
#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "io/FileInputStream.h"
#include "lang/AESUtil.h"
#include "lang/Debug.h"
#include "lang/HashtableIterator.h"
#include "lang/throw_OutOfMemoryException.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Containers
{

namespace
{

// Values

typedef lang::HashtableIterator<lang::String, DictionaryObject*> EntryIterator;

std::unique_ptr<DictionaryObject> newObject(DictionaryObjectType type, int size)
{
    std::unique_ptr<DictionaryObject> object(new DictionaryObject());
    object->type = type;
    object->size = size;
    return object;
}

// A real remembers the width of the argument it was added from.
void addReal(DataDictionary& target, const lang::String& key, double value, int size)
{
    std::unique_ptr<DictionaryObject> object = newObject(TYPE_REAL, size);
    object->value.real = value;
    target.InsertEntry(key, object.release());
}

bool readBool(const DictionaryObject* object)
{
    return object && (object->type == TYPE_FALSE || object->type == TYPE_TRUE) && object->value.boolean;
}

int readInteger(const DictionaryObject* object)
{
    return object && object->type == TYPE_INTEGER ? object->value.integer : 0;
}

double readDouble(const DictionaryObject* object)
{
    if (object && object->type == TYPE_REAL)
    {
        return object->value.real;
    }
    return object && object->type == TYPE_INTEGER ? object->value.integer : 0.0;
}

lang::String readString(const DictionaryObject* object)
{
    return object && object->type == TYPE_STRING ? *object->value.string : lang::String();
}

DataDictionary* readDictionary(const DictionaryObject* object)
{
    return object && (object->type == TYPE_ARRAY || object->type == TYPE_DICT) ? object->value.dictionary
                                                                               : nullptr;
}

// Bucket by bucket rather than by key, so that no lookup is needed.
void deleteValues(const lang::Hashtable<lang::String, DictionaryObject*>& entries)
{
    for (EntryIterator entry(entries); entry != EntryIterator(); ++entry)
    {
        delete entry.value();
    }
}

// Text form

const char* const NESTING_ERROR = "Elements nested too deeply, or markup read ambiguously";

// The text of an element's first child when that is text; an empty element reads as empty text. Read up to
// a NUL, which a character reference can produce but the writer cannot write.
const char* textOf(const TiXmlElement& element)
{
    const TiXmlNode* const child = element.FirstChild();
    const TiXmlText* const text = child ? child->ToText() : nullptr;
    return text ? text->Value() : "";
}

DictionaryObjectType typeOf(const char* name, size_t length)
{
    for (int type = 0; type < DICTIONARY_OBJECT_TAG_COUNT; ++type)
    {
        const char* const tag = DictionaryObjectTags[type];
        // No tag is empty; the first byte rules most tags out before their length is taken.
        if (length > 0 && tag[0] == name[0] && std::strlen(tag) == length &&
            std::memcmp(name, tag, length) == 0)
        {
            return static_cast<DictionaryObjectType>(type);
        }
    }
    return TYPE_NONE;
}

DictionaryObjectType typeOf(const TiXmlElement& element)
{
    return typeOf(element.ValueStr().data(), element.ValueStr().size());
}

// Leading digits as atoi reads them, clamped to the integer range instead of overflowing.
int integerOf(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

void appendText(TiXmlElement& parent, const char* name, const char* text)
{
    TiXmlElement* const element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(element);
}

void addValue(DataDictionary& target, const lang::String& key, DictionaryObjectType type,
              TiXmlElement& element)
{
    switch (type)
    {
    case TYPE_FALSE:
    case TYPE_TRUE:
        target.AddValueBool(key, type == TYPE_TRUE);
        break;
    case TYPE_INTEGER:
        target.AddValueInteger(key, integerOf(textOf(element)));
        break;
    case TYPE_REAL:
        target.AddValueDouble(key, std::strtod(textOf(element), nullptr));
        break;
    case TYPE_STRING:
        target.AddValueString(key, textOf(element));
        break;
    case TYPE_ARRAY:
    case TYPE_DICT:
    {
        DataDictionary* const nested = new DataDictionary();
        if (type == TYPE_ARRAY)
        {
            target.AddValueArray(key, nested);
        }
        else
        {
            target.AddValueDictionary(key, nested);
        }
        DataDictionary::Load(*nested, &element);
        break;
    }
    default:
        break;
    }
}

// Printing. The text is the one that the XML library's printer makes of the document of the dictionary
// (the element writer's, below), written straight from the dictionary: the declaration, the root "plist"
// with its version and the "dict" of the entries; four spaces of indentation per level, a line feed after
// every line, an element with one text child on one line, one without children as an empty-element tag.

// Bytes that the writer's text conversions change: those that may begin a character that is not plain
// UTF-8 (XMLNestingCheck::Readable), and those that the library's escaping replaces.
enum ByteClass : unsigned char
{
    PLAIN_BYTE = 0,
    LEAD_BYTE = 1,
    ESCAPED_BYTE = 2
};

struct ByteClasses
{
    unsigned char of[256];

    ByteClasses()
    {
        for (int c = 0; c < 256; ++c)
        {
            of[c] = c >= 0xC0 ? LEAD_BYTE : c < 32 || std::strchr("&<>\"'", c) ? ESCAPED_BYTE : PLAIN_BYTE;
        }
    }
};

const ByteClasses byteClasses;

// The text of a text node made of the C text: as XMLNestingCheck::Readable gives it, escaped as the
// library's printer escapes it. Most texts need neither and are copied as they stand.
void appendEscaped(std::string& out, const char* text)
{
    unsigned char found = PLAIN_BYTE;
    size_t length = 0;
    for (; text[length]; ++length)
    {
        found |= byteClasses.of[static_cast<unsigned char>(text[length])];
    }
    if (found == PLAIN_BYTE)
    {
        out.append(text, length);
        return;
    }
    const lang::String readable = found & LEAD_BYTE ? XMLNestingCheck::Readable(text) : lang::String();
    const char* const converted = found & LEAD_BYTE ? readable.c_str() : text;
    TiXmlBase::EncodeString(converted, &out);
}

void appendIndent(std::string& out, int depth)
{
    out.append(4 * static_cast<size_t>(depth), ' ');
}

void appendTextElement(std::string& out, int depth, const char* name, const char* text)
{
    appendIndent(out, depth);
    out += '<';
    out += name;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

// The length of a printed text as the engine's arrays and strings count, with room for the cipher's
// padding.
int lengthOf(const std::string& text)
{
    if (text.size() > static_cast<size_t>(INT_MAX) - 16)
    {
        lang::throw_OutOfMemoryException();
    }
    return static_cast<int>(text.size());
}

// The element that both writers make of a value: its name, null for a value of no type that has one; its
// text, null for an element without a text child (a boolean, an array, a dict). A number is written into
// the buffer.
struct Element
{
    const char* name;
    const char* text;
};

Element elementOf(const DictionaryObject& object, char (&number)[TypeConverter::BUFFER_SIZE])
{
    switch (object.type)
    {
    case TYPE_FALSE:
    case TYPE_TRUE:
        return {GetDictionaryObjectTag(object.value.boolean ? TYPE_TRUE : TYPE_FALSE), nullptr};
    case TYPE_INTEGER:
        TypeConverter::IntegerToString(object.value.integer, number, sizeof number);
        return {GetDictionaryObjectTag(TYPE_INTEGER), number};
    case TYPE_REAL:
        TypeConverter::DoubleToString(object.value.real, number, sizeof number);
        return {GetDictionaryObjectTag(TYPE_REAL), number};
    case TYPE_STRING:
        return {GetDictionaryObjectTag(TYPE_STRING), object.value.string->c_str()};
    case TYPE_ARRAY:
    case TYPE_DICT:
        return {GetDictionaryObjectTag(object.type), nullptr};
    default:
        return {nullptr, nullptr};
    }
}

// False with a description when the text is refused or not well-formed.
bool parse(const char* text, TiXmlDocument& document, const char*& error)
{
    if (!XMLNestingCheck::Accepts(text, XMLNestingCheck::MAX_DEPTH))
    {
        error = NESTING_ERROR;
        return false;
    }
    document.Parse(text, nullptr, TIXML_ENCODING_UNKNOWN);
    error = document.ErrorDesc();
    return !document.Error();
}

// The root's first child must be the dictionary or array element that holds the entries.
bool readDocument(DataDictionary& target, TiXmlDocument& document)
{
    TiXmlElement* const root = document.FirstChildElement();
    TiXmlNode* const first = root ? root->FirstChild() : nullptr;
    if (!first || !first->ToElement())
    {
        return false;
    }
    DataDictionary::Load(target, first);
    return true;
}

// File form

// False, before anything is read, when the stream holds more than maxBytes.
bool readAll(io::InputStream& stream, int maxBytes, lang::Array<unsigned char>& bytes)
{
    const int size = stream.available();
    if (size > maxBytes)
    {
        return false;
    }
    if (size <= 0)
    {
        return true;
    }
    bytes.resize(size);
    int done = 0;
    while (done < size)
    {
        const int count = stream.read(bytes.data() + done, size - done);
        if (count <= 0)
        {
            break;
        }
        done += count;
    }
    bytes.resize(done);
    return true;
}

bool readFile(const char* path, bool fromBundle, int maxBytes, lang::Array<unsigned char>& bytes)
{
    if (fromBundle)
    {
        io::FileInputStream stream(path);
        return readAll(stream, maxBytes, bytes);
    }
    io::AppDataInputStream stream(path);
    return readAll(stream, maxBytes, bytes);
}

} // namespace

// Whole dictionary

DataDictionary::DataDictionary() = default;

DataDictionary::~DataDictionary()
{
    // The table and the key list go with the dictionary: only the values need deleting.
    deleteValues(m_entries);
}

void DataDictionary::Clear()
{
    deleteValues(m_entries);
    m_entries.clear();
    m_keys.clear();
}

bool DataDictionary::ContainsKey(const lang::String& key) const
{
    return m_entries.containsKey(key);
}

DictionaryObject* DataDictionary::find(const lang::String& key) const
{
    return m_entries.get(key);
}

DictionaryObject* DataDictionary::findAt(int index) const
{
    return index >= 0 && index < m_keys.size() ? find(m_keys[index]) : nullptr;
}

// Adders

void DataDictionary::AddValueBool(const lang::String& key, bool value)
{
    std::unique_ptr<DictionaryObject> object = newObject(value ? TYPE_TRUE : TYPE_FALSE, 1);
    object->value.boolean = value;
    InsertEntry(key, object.release());
}

void DataDictionary::AddValueInteger(const lang::String& key, int value)
{
    std::unique_ptr<DictionaryObject> object = newObject(TYPE_INTEGER, 4);
    object->value.integer = value;
    InsertEntry(key, object.release());
}

void DataDictionary::AddValueDouble(const lang::String& key, double value)
{
    addReal(*this, key, value, 8);
}

void DataDictionary::AddValueFloat(const lang::String& key, float value)
{
    addReal(*this, key, value, 4);
}

void DataDictionary::AddValueString(const lang::String& key, const lang::String& value)
{
    std::unique_ptr<DictionaryObject> object = newObject(TYPE_NONE, -1);
    object->value.string = new lang::String(value);
    object->type = TYPE_STRING;
    InsertEntry(key, object.release());
}

void DataDictionary::AddValueArray(const lang::String& key, DataDictionary* array)
{
    std::unique_ptr<DictionaryObject> object = newObject(TYPE_ARRAY, -1);
    object->value.dictionary = array ? array : new DataDictionary();
    InsertEntry(key, object.release());
}

void DataDictionary::AddValueDictionary(const lang::String& key, DataDictionary* dictionary)
{
    std::unique_ptr<DictionaryObject> object = newObject(TYPE_DICT, -1);
    object->value.dictionary = dictionary ? dictionary : new DataDictionary();
    InsertEntry(key, object.release());
}

void DataDictionary::InsertEntry(const lang::String& key, DictionaryObject* object)
{
    std::unique_ptr<DictionaryObject> owned(object);
    DictionaryObject*& entry = m_entries[key];
    DictionaryObject* const replaced = entry;
    entry = owned.release();
    if (replaced)
    {
        delete replaced;
    }
    else
    {
        m_keys.add(key);
    }
}

// Getters

bool DataDictionary::GetValueBool(const lang::String& key) const
{
    return readBool(find(key));
}

int DataDictionary::GetValueInteger(const lang::String& key) const
{
    return readInteger(find(key));
}

double DataDictionary::GetValueDouble(const lang::String& key) const
{
    return readDouble(find(key));
}

float DataDictionary::GetValueFloat(const lang::String& key) const
{
    return static_cast<float>(readDouble(find(key)));
}

lang::String DataDictionary::GetValueString(const lang::String& key) const
{
    return readString(find(key));
}

DataDictionary* DataDictionary::GetValueArray(const lang::String& key) const
{
    return readDictionary(find(key));
}

DataDictionary* DataDictionary::GetValueDictionary(const lang::String& key) const
{
    return readDictionary(find(key));
}

DictionaryObjectType DataDictionary::GetValueType(const lang::String& key) const
{
    const DictionaryObject* const object = find(key);
    return object ? object->type : TYPE_NONE;
}

bool DataDictionary::GetValueBool(int index) const
{
    return readBool(findAt(index));
}

int DataDictionary::GetValueInteger(int index) const
{
    return readInteger(findAt(index));
}

double DataDictionary::GetValueDouble(int index) const
{
    return readDouble(findAt(index));
}

float DataDictionary::GetValueFloat(int index) const
{
    return static_cast<float>(readDouble(findAt(index)));
}

lang::String DataDictionary::GetValueString(int index) const
{
    return readString(findAt(index));
}

DataDictionary* DataDictionary::GetValueArray(int index) const
{
    return readDictionary(findAt(index));
}

DataDictionary* DataDictionary::GetValueDictionary(int index) const
{
    return readDictionary(findAt(index));
}

void DataDictionary::SetValueString(const lang::String& key, const lang::String& value)
{
    DictionaryObject* const object = find(key);
    if (object && object->type == TYPE_STRING)
    {
        *object->value.string = value;
    }
}

DataDictionary* DataDictionary::GetValueDictionaryAtPath(const lang::String& path) const
{
    const lang::Array<lang::String> parts = path.split("/");
    DataDictionary* current = GetValueDictionary(parts[0]);
    for (int i = 1; current && i < parts.size(); ++i)
    {
        current = current->GetValueDictionary(parts[i]);
    }
    return current;
}

DictionaryObjectType DataDictionary::RecognizeObjectType(const lang::String& name)
{
    return typeOf(name.c_str(), static_cast<size_t>(name.length()));
}

// Text and file form

void DataDictionary::ToString(lang::String& out) const
{
    std::string text;
    print(text);
    out.assign(text.data(), lengthOf(text));
}

bool DataDictionary::FromString(const lang::String& text)
{
    TiXmlDocument document;
    const char* error = "";
    try
    {
        if (!parse(text.c_str(), document, error))
        {
            lang::Debug::printf("COULDN'T LOAD from string\n");
            lang::Debug::printf("error: %s\n", error);
            return false;
        }
    }
    catch (...)
    {
        lang::Debug::printf("COULDN'T LOAD from string\n");
        lang::Debug::printf("error: %s\n", document.ErrorDesc());
        return false;
    }
    return readDocument(*this, document);
}

bool DataDictionary::Save(const char* path) const
{
    std::string text;
    print(text);
    // A file that its own reading would refuse (dictionaries nested too deeply) is not written.
    if (!XMLNestingCheck::Accepts(text.c_str(), XMLNestingCheck::MAX_DEPTH))
    {
        return false;
    }
    // Room for the padding too, so that enciphering in place does not grow the block again.
    const int length = lengthOf(text);
    lang::Array<unsigned char> bytes;
    bytes.setNewCapacity(length + 16);
    bytes.resize(length);
    std::memcpy(bytes.data(), text.data(), text.size());
    lang::AESUtil cipher(lang::AESUtil::KEY_LENGTH_256);
    cipher.encrypt(crypto::KeyStore::getFileKey(), bytes, bytes);
    io::AppDataOutputStream stream(path);
    stream.write(bytes.data(), bytes.size());
    return stream.close();
}

bool DataDictionary::Load(const char* path, bool fromBundle, int maxBytes)
{
    const char* const origin = fromBundle ? "bundle" : "app data";
    lang::Array<unsigned char> bytes;
    try
    {
        if (!readFile(path, fromBundle, maxBytes, bytes))
        {
            lang::Debug::printf("COULDN'T LOAD from %s: %s is larger than %d bytes\n", origin, path,
                                maxBytes);
            return false;
        }
    }
    catch (...)
    {
        lang::Debug::printf("COULDN'T OPEN from %s: %s\n", origin, path);
        return false;
    }
    if (!FromFileBytes(bytes))
    {
        lang::Debug::printf("COULDN'T LOAD from %s: %s\n", origin, path);
        return false;
    }
    return true;
}

bool DataDictionary::FromFileBytes(const lang::Array<unsigned char>& bytes)
{
    TiXmlDocument document;
    try
    {
        lang::Array<unsigned char> text;
        lang::AESUtil cipher(lang::AESUtil::KEY_LENGTH_256);
        cipher.decrypt(crypto::KeyStore::getFileKey(), bytes, text);
        text.add(0);
        const char* error = "";
        if (!parse(reinterpret_cast<const char*>(text.data()), document, error))
        {
            lang::Debug::printf("error: %s", error);
            return false;
        }
    }
    catch (...)
    {
        return false;
    }
    return readDocument(*this, document);
}

void DataDictionary::print(std::string& text) const
{
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<plist version=\"1.0\">\n";
    if (Size() == 0)
    {
        text += "    <dict />\n";
    }
    else
    {
        text += "    <dict>\n";
        printEntries(text, 2, true);
        text += "    </dict>\n";
    }
    text += "</plist>\n";
}

void DataDictionary::printEntries(std::string& text, int depth, bool withKeys) const
{
    // The values are looked up a batch at a time ahead of their printing: the lookups, each a likely cache
    // miss in the table, then overlap one another.
    const int BATCH = 16;
    const DictionaryObject* objects[BATCH];
    char number[TypeConverter::BUFFER_SIZE];
    for (int index = 0; index < m_keys.size(); ++index)
    {
        if (index % BATCH == 0)
        {
            for (int i = 0; i < BATCH && index + i < m_keys.size(); ++i)
            {
                objects[i] = find(m_keys[index + i]);
            }
        }
        const DictionaryObject& object = *objects[index % BATCH];
        if (withKeys)
        {
            appendTextElement(text, depth, GetDictionaryObjectTag(TYPE_KEY), m_keys[index].c_str());
        }
        const Element element = elementOf(object, number);
        if (element.text)
        {
            appendTextElement(text, depth, element.name, element.text);
            continue;
        }
        if (!element.name)
        {
            continue;
        }
        appendIndent(text, depth);
        text += '<';
        text += element.name;
        const bool nested = object.type == TYPE_ARRAY || object.type == TYPE_DICT;
        const bool nestedKeys = object.type == TYPE_DICT;
        if (!nested || !object.value.dictionary->printsElements(nestedKeys))
        {
            text += " />\n";
            continue;
        }
        text += ">\n";
        object.value.dictionary->printEntries(text, depth + 1, nestedKeys);
        appendIndent(text, depth);
        text += "</";
        text += element.name;
        text += ">\n";
    }
}

bool DataDictionary::printsElements(bool withKeys) const
{
    if (withKeys)
    {
        return Size() > 0;
    }
    char number[TypeConverter::BUFFER_SIZE];
    for (const lang::String& key : m_keys)
    {
        if (elementOf(*find(key), number).name)
        {
            return true;
        }
    }
    return false;
}

void DataDictionary::Save(const DataDictionary& source, TiXmlElement* parent, bool withKeys)
{
    char number[TypeConverter::BUFFER_SIZE];
    for (const lang::String& key : source.m_keys)
    {
        const DictionaryObject& object = *source.find(key);
        if (withKeys)
        {
            appendText(*parent, GetDictionaryObjectTag(TYPE_KEY),
                       XMLNestingCheck::Readable(key.c_str()).c_str());
        }
        const Element element = elementOf(object, number);
        if (element.text)
        {
            appendText(*parent, element.name, XMLNestingCheck::Readable(element.text).c_str());
        }
        else if (element.name)
        {
            TiXmlElement* const nested = new TiXmlElement(element.name);
            parent->LinkEndChild(nested);
            if (object.type == TYPE_ARRAY || object.type == TYPE_DICT)
            {
                Save(*object.value.dictionary, nested, object.type == TYPE_DICT);
            }
        }
    }
}

void DataDictionary::Load(DataDictionary& target, TiXmlNode* parent)
{
    const bool inArray = parent->ValueStr() == GetDictionaryObjectTag(TYPE_ARRAY);
    char number[TypeConverter::BUFFER_SIZE];
    const TiXmlElement* previous = nullptr;
    DictionaryObjectType previousType = TYPE_NONE;
    int position = 0;
    for (TiXmlNode* child = parent->FirstChild(); child; child = child->NextSibling(), ++position)
    {
        TiXmlElement* const element = child->ToElement();
        if (!element)
        {
            continue;
        }
        const DictionaryObjectType type = typeOf(*element);
        if (type != TYPE_KEY)
        {
            lang::String key;
            if (inArray)
            {
                TypeConverter::IntegerToString(position, number, sizeof number);
                key = number;
            }
            else if (previous && previousType == TYPE_KEY)
            {
                key = textOf(*previous);
            }
            addValue(target, key, type, *element);
        }
        previous = element;
        previousType = type;
    }
}

} // namespace Containers
