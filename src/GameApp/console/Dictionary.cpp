/*
 * Stores keys with their pointers in insertion order and finds them by scanning from the front.
 */
#include "GameApp/console/Dictionary.h"

#include <cstddef>

namespace zq
{

int Dictionary::Add(unsigned int key, void* value)
{
    // Looked up before the append, since afterwards the search would find the new entry itself and
    // never give -1.
    const int earlier = GetKeyIndex(key);
    entries.push_back(Entry{key, value});
    return earlier;
}

void* Dictionary::Get(unsigned int key) const
{
    const int index = GetKeyIndex(key);
    return index < 0 ? nullptr : entries[static_cast<size_t>(index)].value;
}

int Dictionary::GetKeyIndex(unsigned int key) const
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].key == key)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Dictionary::GetEntryCount() const
{
    return static_cast<int>(entries.size());
}

} // namespace zq
