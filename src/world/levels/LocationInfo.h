#pragma once

#include <cstdint>

namespace zq
{

// A location's level list: a built-in chapter of the assets, or a data-directory folder of own,
// downloaded or featured levels.
struct LocationInfo
{
    static const int MaxLevels = 96;
    static const int FolderBytes = 32;
    static const int NameBytes = 64;
    static const int LevelNameBytes = 64;

    // 0 to 3 for a built-in chapter, -1 for a data-directory location.
    int32_t index;
    int32_t levelCount;
    char folder[FolderBytes];
    // The title, from the location file.
    char name[NameBytes];
    // Level file names without extension, in play order.
    char levels[MaxLevels][LevelNameBytes];

    // Index -1, no levels, every text empty.
    LocationInfo();
};

} // namespace zq
