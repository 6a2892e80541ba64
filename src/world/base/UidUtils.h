#pragma once

#include <cstdint>

namespace zq
{

// Identifiers of resources by name.
class UidUtils
{
public:
    // Hash of the lower-cased name, so that names differing only in case share an id. Names longer
    // than MaxNameLength bytes are cut there.
    static constexpr int MaxNameLength = 259;

    static uint32_t GetResourceUid(const char* name);
};

} // namespace zq
