/*
 * Names the value types for the text form and frees what a value owns, going by its type.
 */
#include "Containers/DictionaryObject.h"

#include "Containers/DataDictionary.h"

namespace Containers
{

const char* const DictionaryObjectTags[DICTIONARY_OBJECT_TAG_COUNT] = {"false",  "true",  "integer", "real",
                                                                       "string", "array", "dict",    "key"};

const char* GetDictionaryObjectTag(DictionaryObjectType type)
{
    // TYPE_NONE is -1, so the lower bound keeps it from indexing before the table.
    return type >= 0 && type < DICTIONARY_OBJECT_TAG_COUNT ? DictionaryObjectTags[type] : "";
}

DictionaryObject::DictionaryObject() : value(), size(0), type(TYPE_NONE)
{
    value.string = nullptr;
}

DictionaryObject::~DictionaryObject()
{
    // The union does not record its live member, so type must match it here.
    if (type == TYPE_STRING)
    {
        delete value.string;
    }
    else if (type == TYPE_ARRAY || type == TYPE_DICT)
    {
        delete value.dictionary;
    }
    value.string = nullptr;
}

} // namespace Containers
