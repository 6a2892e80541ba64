#pragma once

#include "Containers/DictionaryObject.h"
#include "lang/Array.h"
#include "lang/Hashtable.h"
#include "lang/String.h"

#include <climits>
#include <string>

class TiXmlElement;
class TiXmlNode;

namespace Containers
{

// The in-memory form of every property-list file: text keys mapped to booleans, integers, reals, strings,
// arrays and nested dictionaries, in the order the keys were first added. It owns everything it holds,
// nested dictionaries and arrays included. An array is a dictionary keyed "0", "1", ... by position.
// Getters give a default (false, 0, 0.0, "" or null) for a missing key, a position outside the key list or
// a value of another type; the real getters also read an integer entry.
class DataDictionary
{
public:
    DataDictionary();
    ~DataDictionary();
    DataDictionary(const DataDictionary&) = delete;
    DataDictionary& operator=(const DataDictionary&) = delete;

    // Whole dictionary
    // Deletes every value; the table and the key list keep their capacity.
    void Clear();
    int Size() const { return m_keys.size(); }
    const lang::Array<lang::String>& GetKeys() const { return m_keys; }
    bool ContainsKey(const lang::String& key) const;

    // Adders: a key that has an entry keeps its place in the key list and gets the new value.
    void AddValueBool(const lang::String& key, bool value);
    void AddValueInteger(const lang::String& key, int value);
    void AddValueDouble(const lang::String& key, double value);
    // Stored as the float widened to double.
    void AddValueFloat(const lang::String& key, float value);
    void AddValueString(const lang::String& key, const lang::String& value);
    // The entry takes ownership; null stores a new empty array or dictionary.
    void AddValueArray(const lang::String& key, DataDictionary* array);
    void AddValueDictionary(const lang::String& key, DataDictionary* dictionary);
    // Takes ownership of the object and deletes the value it replaces.
    void InsertEntry(const lang::String& key, DictionaryObject* object);

    // Getters by key
    // The type of the value under the key; TYPE_NONE when there is none.
    DictionaryObjectType GetValueType(const lang::String& key) const;
    bool GetValueBool(const lang::String& key) const;
    int GetValueInteger(const lang::String& key) const;
    double GetValueDouble(const lang::String& key) const;
    // The stored double narrowed.
    float GetValueFloat(const lang::String& key) const;
    lang::String GetValueString(const lang::String& key) const;
    // The stored object itself, still owned by this dictionary; an array and a dictionary are both read.
    DataDictionary* GetValueArray(const lang::String& key) const;
    DataDictionary* GetValueDictionary(const lang::String& key) const;

    // Getters by position in the key list
    bool GetValueBool(int index) const;
    int GetValueInteger(int index) const;
    double GetValueDouble(int index) const;
    float GetValueFloat(int index) const;
    lang::String GetValueString(int index) const;
    DataDictionary* GetValueArray(int index) const;
    DataDictionary* GetValueDictionary(int index) const;

    // Replaces the text of an existing string entry in place; any other entry, or none, is left alone.
    void SetValueString(const lang::String& key, const lang::String& value);
    // Follows the parts of a "/"-separated path through nested dictionaries; null when a part is missing.
    DataDictionary* GetValueDictionaryAtPath(const lang::String& path) const;

    // The type whose element name equals name byte for byte, else TYPE_NONE.
    static DictionaryObjectType RecognizeObjectType(const lang::String& name);

    // Text and file form
    // Writes the enciphered file into the data directory through a replacing write: true once the new file
    // is in place, false when it could not be put there or would not load again (the old one then stays).
    // Errors of opening and writing the stream and of the cipher propagate. Keys and strings are written
    // as XMLNestingCheck::Readable gives them, so bytes that are not UTF-8 read back as Latin-1.
    bool Save(const char* path) const;
    // Adds the entries of an enciphered file from the assets (fromBundle) or the data directory; false,
    // with the dictionary unchanged, when it cannot be read, deciphered or parsed, or when it is larger
    // than maxBytes, which is refused before it is read.
    bool Load(const char* path, bool fromBundle, int maxBytes = INT_MAX);
    // Adds the entries of an enciphered file's bytes, such as a download; false, with the dictionary
    // unchanged, when they cannot be deciphered or parsed.
    bool FromFileBytes(const lang::Array<unsigned char>& bytes);
    void ToString(lang::String& out) const;
    // Adds the entries of a property-list text; false when it is not one.
    bool FromString(const lang::String& text);
    // Appends the source's entries to parent as value elements, each after its key element when withKeys.
    static void Save(const DataDictionary& source, TiXmlElement* parent, bool withKeys);
    // Adds the entries that parent's child elements describe to target.
    static void Load(DataDictionary& target, TiXmlNode* parent);

private:
    // The text form, printed straight from the entries.
    void print(std::string& text) const;
    void printEntries(std::string& text, int depth, bool withKeys) const;
    // Whether the entries make any element, so that the element holding them is not an empty one.
    bool printsElements(bool withKeys) const;
    DictionaryObject* find(const lang::String& key) const;
    DictionaryObject* findAt(int index) const;

    lang::Hashtable<lang::String, DictionaryObject*> m_entries;
    lang::Array<lang::String> m_keys;
};

} // namespace Containers
