#pragma once

#include <cstdint>
#include <vector>

namespace zq
{

// The functions a debug console may call by name, keyed by the name's hash. Lookups are linear and
// the first entry with a key wins.
class Dictionary
{
public:
    // Appends the entry and returns the index of an earlier one with the same key, or -1; the earlier
    // entry keeps answering.
    int Add(unsigned int key, void* value);
    // The value of the first entry with the key, or null.
    void* Get(unsigned int key) const;
    // The index of the first entry with the key, or -1.
    int GetKeyIndex(unsigned int key) const;
    int GetEntryCount() const;

private:
    struct Entry
    {
        uint32_t key;
        void* value;
    };

    std::vector<Entry> entries;
};

} // namespace zq
