/*
 * Checks a dictionary in two ways: that its entries read the same by position and by key, and that
 * a reread copy matches the original. Both walks go down into nested dictionaries, and the second
 * pairs entries by index. Because the XML form condenses spaces, texts are compared in the form
 * ReadBack predicts, not byte for byte.
 */
#include "support/DictionaryCheck.h"

#include "Containers/DataDictionary.h"
#include "Containers/XMLNestingCheck.h"
#include "support/require.h"

#include <cmath>
#include <string>

namespace fuzz
{

namespace
{

bool SameReal(double a, double b)
{
    // NaN is unequal to itself, so without the second test a NaN that came back intact would count
    // as a difference.
    return a == b || (std::isnan(a) && std::isnan(b));
}

std::string Text(const lang::String& text)
{
    // Taking the length explicitly keeps any zero byte inside the text in the comparison.
    return std::string(text.c_str(), static_cast<size_t>(text.length()));
}

bool IsPositionKey(const lang::String& key)
{
    // Without this test the loop below would accept an empty key as all digits.
    if (key.length() == 0)
    {
        return false;
    }
    for (int i = 0; i < key.length(); ++i)
    {
        if (key.charAt(i) < '0' || key.charAt(i) > '9')
        {
            return false;
        }
    }
    return true;
}

// A text as the reader gets it back from the writer: made readable, and with the spaces condensed the
// way the XML library condenses the white space of a text node (none at either end, runs as one). Other
// white space is written as character references and survives.
std::string ReadBack(const lang::String& text)
{
    const lang::String readable = Containers::XMLNestingCheck::Readable(text.c_str());
    std::string condensed;
    // A space is only remembered here and written when a later character follows, so "  a  b "
    // becomes "a b": the leading run finds condensed empty, and the trailing run has nothing after
    // it.
    bool space = false;
    for (int i = 0; i < readable.length(); ++i)
    {
        const char c = readable.charAt(i);
        if (c == ' ')
        {
            space = true;
            continue;
        }
        if (space && !condensed.empty())
        {
            condensed += ' ';
        }
        space = false;
        condensed += c;
    }
    return condensed;
}

// Keys that come back as one key leave one entry, so such a dictionary is not compared entry by entry.
bool KeysStayApart(const Containers::DataDictionary& dictionary)
{
    const lang::Array<lang::String>& keys = dictionary.GetKeys();
    for (int i = 0; i < keys.size(); ++i)
    {
        for (int j = i + 1; j < keys.size(); ++j)
        {
            // For example "a b" and "a  b" both read back as "a b". Each pair is compared, so the
            // cost grows with the square of the number of keys.
            if (ReadBack(keys[i]) == ReadBack(keys[j]))
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace

void DictionaryCheck::readEverything(const Containers::DataDictionary& dictionary)
{
    const lang::Array<lang::String>& keys = dictionary.GetKeys();
    // The loop uses a key's index as its entry's position, which needs the two counts to agree.
    require(keys.size() == dictionary.Size(), "the key list has one key per entry");
    for (int i = 0; i < keys.size(); ++i)
    {
        const lang::String& key = keys[i];
        require(dictionary.ContainsKey(key), "every listed key has an entry");
        require(dictionary.GetValueBool(i) == dictionary.GetValueBool(key),
                "a boolean reads the same both ways");
        require(dictionary.GetValueInteger(i) == dictionary.GetValueInteger(key),
                "an integer reads the same both ways");
        require(SameReal(dictionary.GetValueDouble(i), dictionary.GetValueDouble(key)),
                "a real reads the same both ways");
        // The float is read only to exercise the conversion; its value is not compared.
        dictionary.GetValueFloat(i);
        require(dictionary.GetValueString(i) == dictionary.GetValueString(key),
                "a text reads the same both ways");
        const Containers::DataDictionary* const nested = dictionary.GetValueDictionary(i);
        // This compares pointers, so all three lookups must reach the same object, or all give
        // null when the entry is no dictionary.
        require(nested == dictionary.GetValueArray(key) && nested == dictionary.GetValueDictionary(key),
                "a nested dictionary is reached the same way by position and by key");
        if (nested)
        {
            readEverything(*nested);
            // Only a non-empty key without a slash is tried as a path of one step.
            if (key.indexOf("/") < 0 && key.length() > 0)
            {
                require(dictionary.GetValueDictionaryAtPath(key) == nested,
                        "a nested dictionary is reached by its path");
            }
        }
    }
}

void DictionaryCheck::requireReadBack(const Containers::DataDictionary& original,
                                      const Containers::DataDictionary& reread)
{
    // Returning here also leaves the dictionaries nested below this one uncompared.
    if (!KeysStayApart(original))
    {
        return;
    }
    // This comes before the loop because the original's positions index both dictionaries.
    require(reread.Size() == original.Size(), "every entry reads back");
    for (int i = 0; i < original.Size(); ++i)
    {
        const lang::String& key = original.GetKeys()[i];
        const lang::String& keyRead = reread.GetKeys()[i];
        // A key made of digits may come back renumbered: "7" at index 2 may be read as "7" or as
        // "2". A key with any other character must match its condensed form.
        require(ReadBack(key) == Text(keyRead) || (IsPositionKey(key) && Text(keyRead) == std::to_string(i)),
                "keys read back in their order, or as positions in an array");
        require(reread.GetValueBool(i) == original.GetValueBool(i), "a boolean reads back");
        require(reread.GetValueInteger(i) == original.GetValueInteger(i), "an integer reads back");
        require(SameReal(reread.GetValueDouble(i), original.GetValueDouble(i)), "a real reads back");
        require(ReadBack(original.GetValueString(i)) == Text(reread.GetValueString(i)), "a text reads back");
        const Containers::DataDictionary* const nested = original.GetValueDictionary(i);
        const Containers::DataDictionary* const nestedRead = reread.GetValueDictionary(i);
        // Both must be present or both absent, which lets the test of nested alone guard the two
        // dereferences below.
        require((nested == nullptr) == (nestedRead == nullptr), "a nested dictionary reads back");
        if (nested)
        {
            requireReadBack(*nested, *nestedRead);
        }
    }
}

} // namespace fuzz
