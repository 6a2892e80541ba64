#pragma once

#include "lang/String.h"

namespace Containers
{

class DataDictionary;

// The type of a dictionary value; the values index DictionaryObjectTags, the element names of the text form.
enum DictionaryObjectType : int
{
    TYPE_NONE = -1,
    TYPE_FALSE = 0,
    TYPE_TRUE = 1,
    TYPE_INTEGER = 2,
    TYPE_REAL = 3,
    TYPE_STRING = 4,
    TYPE_ARRAY = 5,
    TYPE_DICT = 6,
    // A key element of the text form; never the type of a stored value.
    TYPE_KEY = 7
};

const int DICTIONARY_OBJECT_TAG_COUNT = 8;
extern const char* const DictionaryObjectTags[DICTIONARY_OBJECT_TAG_COUNT];

// The element name of a type; the empty string outside 0 to 7.
const char* GetDictionaryObjectTag(DictionaryObjectType type);

// One value of a dictionary. It owns the string, array or nested dictionary it points to and deletes it
// with itself; booleans and numbers own nothing.
class DictionaryObject
{
public:
    union Value
    {
        bool boolean;
        int integer;
        double real;
        lang::String* string;
        DataDictionary* dictionary;
    };

    // No value yet: type TYPE_NONE and a null pointer.
    DictionaryObject();
    ~DictionaryObject();
    DictionaryObject(const DictionaryObject&) = delete;
    DictionaryObject& operator=(const DictionaryObject&) = delete;

    Value value;
    // The width of the argument the adder stored (8 double, 4 float or integer, 1 boolean, -1 owned).
    int size;
    DictionaryObjectType type;
};

} // namespace Containers
