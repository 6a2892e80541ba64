// The resource tool's dump and pack as an asset build meets them: the input is a resource file. When the
// readers accept it, its description packs into a file whose description packs into the same file again:
// the JSON form carries everything the readers read.

#include "common/ResourceDescription.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Throwable.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

#include <string>

namespace
{

std::string pack(const lang::String& description)
{
    io::ByteArrayOutputStream out(256);
    tools::ResourceDescription::pack(description, out);
    return std::string(reinterpret_cast<const char*>(out.bytes().data()), static_cast<size_t>(out.size()));
}

lang::String dump(const std::string& bytes)
{
    return tools::ResourceDescription::dump(bytes.data(), static_cast<int>(bytes.size()), "fuzz.dat");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lang::String first;
    try
    {
        first = dump(std::string(reinterpret_cast<const char*>(data), size));
    }
    catch (const lang::Throwable&)
    {
        return 0;
    }
    std::string packed;
    std::string again;
    try
    {
        packed = pack(first);
        again = pack(dump(packed));
    }
    catch (const lang::Throwable&)
    {
        fuzz::require(false, "the description of an accepted file packs, and so does the packed file's");
    }
    fuzz::require(packed == again, "a packed description dumps and packs to the same file");
    return 0;
}
