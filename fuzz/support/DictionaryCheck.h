#pragma once

namespace Containers
{
class DataDictionary;
}

namespace fuzz
{

// What every dictionary that a reader accepted must satisfy, for the property-list targets.
class DictionaryCheck
{
public:
    // Reads every entry through every getter, by position and by key, nested ones included: every listed
    // key is contained, and both ways of reaching a nested dictionary reach the same one.
    static void readEverything(const Containers::DataDictionary& dictionary);
    // The dictionary read back from what the writer made of the original holds the same entries in the
    // same order with the same types and values. Only the changes the text form makes are allowed: array
    // entries are numbered afresh, and texts come back as the writer makes them readable, with the runs
    // of spaces that the XML library condenses condensed.
    static void requireReadBack(const Containers::DataDictionary& original,
                                const Containers::DataDictionary& reread);
};

} // namespace fuzz
