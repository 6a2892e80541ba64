// The property-list text reader, as the level-sharing service reads a level's plain text: any text is
// refused or gives a dictionary whose every entry reads through every getter.

#include "Containers/DataDictionary.h"
#include "support/DictionaryCheck.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lang::String text;
    text.assign(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Containers::DataDictionary dictionary;
    if (dictionary.FromString(text))
    {
        fuzz::DictionaryCheck::readEverything(dictionary);
    }
    return 0;
}
