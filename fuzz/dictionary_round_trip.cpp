// A dictionary that loads from a property-list text must save and load back equal, through the text form
// and through the enciphered file; what the writer wrote once it writes again the same way.

#include "Containers/DataDictionary.h"
#include "support/DataDirectory.h"
#include "support/DictionaryCheck.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lang::String text;
    text.assign(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Containers::DataDictionary original;
    if (!original.FromString(text))
    {
        return 0;
    }
    lang::String written;
    original.ToString(written);
    Containers::DataDictionary fromText;
    fuzz::require(fromText.FromString(written), "the written text of a loaded dictionary loads");
    fuzz::DictionaryCheck::requireReadBack(original, fromText);
    lang::String rewritten;
    fromText.ToString(rewritten);
    Containers::DataDictionary again;
    fuzz::require(again.FromString(rewritten), "a rewritten text loads");
    lang::String third;
    again.ToString(third);
    fuzz::require(third == rewritten, "a text read back from the writer is written the same way again");

    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    fuzz::require(original.Save("round-trip.plist"), "a loaded dictionary saves");
    Containers::DataDictionary fromFile;
    fuzz::require(fromFile.Load("round-trip.plist", false), "a saved file loads");
    fuzz::DictionaryCheck::requireReadBack(original, fromFile);
    lang::String fileText;
    fromFile.ToString(fileText);
    fuzz::require(fileText == rewritten, "a saved file loads as its text form does");
    directory.remove("round-trip.plist");
    return 0;
}
