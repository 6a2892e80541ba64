#pragma once

#include "world/items/ItemType.h"

#include <cstdint>

namespace zq
{

// One sticker reward: its name, its picture and the item types it unlocks.
struct RewardInfo
{
    static const int MaxItems = 4;

    const char* name;
    // File name of the sticker picture.
    const char* sticker;
    int32_t itemCount;
    // The first itemCount are used.
    ItemType::Enum items[MaxItems];

    // Two empty texts and no items.
    RewardInfo();
    RewardInfo(const char* name, const char* sticker, ItemType::Enum a);
    RewardInfo(const char* name, const char* sticker, ItemType::Enum a, ItemType::Enum b);
    RewardInfo(const char* name, const char* sticker, ItemType::Enum a, ItemType::Enum b, ItemType::Enum c);
    RewardInfo(const char* name, const char* sticker, ItemType::Enum a, ItemType::Enum b, ItemType::Enum c,
               ItemType::Enum d);
};

// The reward table, indexed by a level's reward id; id 0 is no reward.
class Rewards
{
public:
    static const int Count = 22;

    // Null for an id outside the table.
    static const RewardInfo* Get(int rewardId);
};

} // namespace zq
