#pragma once

#include "world/base/HandleManager.h"
#include "world/items/GameItemCollection.h"

namespace zq
{

// Adding and removing item records while keeping the buffer packed and every handle pointing at its
// record. Record addresses are stale after any insert or removal; handles are not.
class GameItemCollectionUtils
{
public:
    // The first record of the type, valid also when there is none; with the type's count it gives
    // the records as an array.
    static GameItem* GetStartOfType(GameItemCollection& collection, ItemType::Enum type);
    static const GameItem* GetStartOfType(const GameItemCollection& collection, ItemType::Enum type);
    // A copy of the type's default record under a new handle; null for ItemType::None or a value
    // beyond the last type, and when the buffer or the handle table is full.
    static GameItem* Insert(GameItemCollection& collection, HandleManager& handles, ItemType::Enum type);
    // The same under the given handle, whose top bits name the type.
    static GameItem* InsertWithHandle(GameItemCollection& collection, HandleManager& handles, Handle handle);
    static void Remove(GameItemCollection& collection, HandleManager& handles, GameItem* item);
    // Empties the collection and frees every handle.
    static void Reset(GameItemCollection& collection, HandleManager& handles);
};

} // namespace zq
