#pragma once

#include <cstddef>
#include <cstdint>

namespace zq
{

// A profile's progress: open chapters and level collections, stars per chapter, the item types
// offered in the editor's toolbox. Stored whole in the progress file, so its layout is fixed.
struct GameProgress
{
    static constexpr int MaxLocations = 20;
    static constexpr int MaxItemTypes = 100;

    // A chapter, or a collection of levels of which only the unlocked flag is used.
    struct LocationRecord
    {
        uint8_t unlocked;
        uint8_t completed;
        uint8_t allStars;
        uint8_t reserved;
        int32_t stars;
        uint8_t reservedTail[8];
    };

    struct ItemRecord
    {
        // Offered in the level editor's toolbox.
        uint8_t unlocked;
        uint8_t reserved[15];
    };

    LocationRecord ownLevels;
    LocationRecord sharedLevels;
    LocationRecord locations[MaxLocations];
    // Indexed by item type.
    ItemRecord items[MaxItemTypes];
    // Written by the file writer.
    uint32_t checksum;
    uint8_t featuredLevelsUnlocked;
    uint8_t reservedFlags[2];
    int32_t reservedValue;
    uint8_t reservedTail[84];

    // Everything zero, the reserved bytes included, so that a new record checksums the same every time.
    GameProgress();
};

static_assert(sizeof(GameProgress::LocationRecord) == 16 && sizeof(GameProgress::ItemRecord) == 16,
              "progress records are 16 bytes");
static_assert(offsetof(GameProgress, locations) == 32 && offsetof(GameProgress, items) == 352 &&
                  offsetof(GameProgress, checksum) == 1952 &&
                  offsetof(GameProgress, featuredLevelsUnlocked) == 1956 &&
                  offsetof(GameProgress, reservedValue) == 1960 && sizeof(GameProgress) == 2048,
              "the progress record is the body of the progress file");

} // namespace zq
