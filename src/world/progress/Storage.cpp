#include "world/progress/Storage.h"

#include "io/PathName.h"

namespace
{

// The Android host serves its assets by name from the package, so its default data path is empty.
const char* const HostDataPath = "";

} // namespace

lang::String Storage::GetApplicationPath()
{
    return io::PathName(HostDataPath, "Data").fullPath();
}
