// The enciphered property-list file as a reader of the data directory meets it: the bytes are deciphered
// with the file key and parsed, and a file that loads gives a dictionary whose every entry reads.

#include "Containers/DataDictionary.h"
#include "support/DataDirectory.h"
#include "support/DictionaryCheck.h"
#include "support/FuzzTarget.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    directory.put("input.plist", std::string(reinterpret_cast<const char*>(data), size));
    Containers::DataDictionary dictionary;
    if (dictionary.Load("input.plist", false))
    {
        fuzz::DictionaryCheck::readEverything(dictionary);
    }
    return 0;
}
