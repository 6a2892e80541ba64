// Path names: two texts from the input are parsed alone and joined through every constructor. A parse
// either raises the path name's exception or splits the normalised path into parts that make it up again,
// and normalising a normalised path changes nothing.

#include "io/PathName.h"
#include "lang/String.h"
#include "lang/Throwable.h"
#include "support/FuzzInput.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

#include <cstring>
#include <string>

namespace
{

void Check(const io::PathName& path)
{
    const std::string full = path.fullPath();
    fuzz::require(full.find('\\') == std::string::npos, "a normalised path has no backslash");
    const std::string drive = path.drive();
    const std::string directory = path.directory();
    const std::string baseName = path.baseName();
    const std::string extension = path.extension();
    fuzz::require(drive + directory + baseName + extension == full, "the parts make up the path");
    fuzz::require(drive.empty() || drive.find(':') == drive.size() - 1, "a drive ends at the first colon");
    fuzz::require(directory.empty() || directory.back() == '/', "a directory ends with a slash");
    fuzz::require((baseName + extension).find('/') == std::string::npos, "a file name has no slash");
    fuzz::require(extension.empty() || extension.rfind('.') == 0, "an extension starts at the last dot");
    fuzz::require(std::string(path.filename().c_str()) == baseName + extension,
                  "the file name is base and extension");

    const io::PathName copy(path);
    io::PathName assigned;
    assigned = path;
    fuzz::require(full == copy.fullPath() && full == assigned.fullPath() && directory == copy.directory() &&
                      extension == assigned.extension(),
                  "a copy has the same parts");
    fuzz::require(full == io::PathName(full.c_str()).fullPath(), "a normalised path stays as it is");

    // Every parent is shorter, so the walk to the top ends.
    io::PathName current(path);
    while (current.fullPath()[0] != 0)
    {
        const io::PathName parent = current.parent();
        fuzz::require(std::strlen(parent.fullPath()) < std::strlen(current.fullPath()),
                      "a parent is shorter");
        current = parent;
    }
}

template <class... Texts> void Parse(const Texts&... texts)
{
    try
    {
        Check(io::PathName(texts...));
    }
    catch (const lang::Throwable&)
    {
        // Texts too long for the path name's buffer are refused.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::string first = input.takePart('\0');
    const std::string second = input.takePart('\0');
    Parse(first.c_str());
    Parse(first.c_str(), second.c_str());
    Parse(lang::String(first.c_str()));
    Parse(lang::String(first.c_str()), lang::String(second.c_str()));
    try
    {
        Parse(io::PathName(first.c_str()), io::PathName(second.c_str()));
    }
    catch (const lang::Throwable&)
    {
        // As above: a part too long on its own.
    }
    return 0;
}
