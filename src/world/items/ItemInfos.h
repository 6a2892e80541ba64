#pragma once

#include "world/items/ItemType.h"

#include <cstdint>

namespace zq
{

// One row of the item-type table. Every new item of the type starts as a copy of the default record.
struct ItemInfo
{
    ItemType::Enum type;
    // Descriptive only.
    const char* displayName;
    // Bytes of the whole record, head included.
    int32_t recordSize;
    // Null for ItemType::None.
    const void* defaultRecord;
    // The item's icon in the toolbox sprite page.
    int32_t toolboxFrameIndex;
    // Descriptive only: 0, 1 or 2.
    int32_t flag;
};

// Bytes that hold the record of any item type.
constexpr int32_t MaxItemRecordSize = 128;

// Indexed by item type; written once at load.
extern const ItemInfo ItemInfos[ItemType::Count];

} // namespace zq
