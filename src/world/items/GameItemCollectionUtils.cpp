/*
 * Keeps the records of all types in one buffer without gaps, and the handle table in step with
 * them. An insert opens a gap at the end of the type's run and fills it; a removal closes the gap
 * over the record. Either way the bytes move first, count and total change next, and the handles
 * of the moved records are repointed last, because that walk runs up to the new total.
 */
#include "world/items/GameItemCollectionUtils.h"

#include "world/items/ItemInfos.h"

#include <cstring>

namespace zq
{

namespace
{

int RecordSize(ItemType::Enum type)
{
    return ItemInfos[type].recordSize;
}

// Moves the bytes from offset up to total by delta and moves the starts of the later types with them.
void ShiftFrom(GameItemCollection& collection, int offset, int delta, ItemType::Enum type)
{
    // Source and target can overlap, hence memmove. total must still have its old value here, as
    // it gives the number of bytes to move.
    std::memmove(collection.buffer + offset + delta, collection.buffer + offset,
                 static_cast<size_t>(collection.total - offset));
    // Types without records move along too, so that their start stays the place where their first
    // record would go.
    for (int later = type + 1; later < ItemType::Count; ++later)
    {
        collection.start[later] += delta;
    }
}

// Points the handle of every record from offset to the end at the record's new address.
void RepointFrom(GameItemCollection& collection, HandleManager& handles, int offset)
{
    // Each step is the size of the record just visited, so offset must lie on a record boundary
    // and every handle passed must already be set.
    while (offset < collection.total)
    {
        auto* record = reinterpret_cast<GameItem*>(collection.buffer + offset);
        handles.Update(record->handle, record);
        offset += RecordSize(ItemType::FromHandle(record->handle));
    }
}

// Opens a gap at the end of the type's run and fills it with the default record. Null for a type
// that has no records (handles from files can name any of 64) and when the record would not fit.
GameItem* InsertDefault(GameItemCollection& collection, ItemType::Enum type)
{
    if (type <= ItemType::None || type >= ItemType::Count)
    {
        return nullptr;
    }
    const int size = RecordSize(type);
    if (collection.total + size > GameItemCollection::BufferSize)
    {
        return nullptr;
    }
    // With a start of 64, two records and a size of 16, the new record goes to offset 96.
    const int offset = collection.start[type] + collection.count[type] * size;
    ShiftFrom(collection, offset, size, type);
    std::memcpy(collection.buffer + offset, ItemInfos[type].defaultRecord, static_cast<size_t>(size));
    return reinterpret_cast<GameItem*>(collection.buffer + offset);
}

void CompleteInsert(GameItemCollection& collection, HandleManager& handles, GameItem* record,
                    ItemType::Enum type)
{
    collection.count[type] += 1;
    collection.total += RecordSize(type);
    const auto offset = static_cast<int>(reinterpret_cast<uint8_t*>(record) - collection.buffer);
    RepointFrom(collection, handles, offset + RecordSize(type));
}

} // namespace

GameItem* GameItemCollectionUtils::GetStartOfType(GameItemCollection& collection, ItemType::Enum type)
{
    return reinterpret_cast<GameItem*>(collection.buffer + collection.start[type]);
}

const GameItem* GameItemCollectionUtils::GetStartOfType(const GameItemCollection& collection,
                                                        ItemType::Enum type)
{
    return reinterpret_cast<const GameItem*>(collection.buffer + collection.start[type]);
}

GameItem* GameItemCollectionUtils::Insert(GameItemCollection& collection, HandleManager& handles,
                                          ItemType::Enum type)
{
    // Tested before InsertDefault moves anything: giving up after that would leave the later bytes
    // shifted while total still had its old value.
    if (handles.GetCount() >= HandleManager::MaxEntries)
    {
        return nullptr;
    }
    GameItem* record = InsertDefault(collection, type);
    if (record == nullptr)
    {
        return nullptr;
    }
    record->handle = handles.Add(record, static_cast<uint32_t>(type));
    CompleteInsert(collection, handles, record, type);
    return record;
}

GameItem* GameItemCollectionUtils::InsertWithHandle(GameItemCollection& collection, HandleManager& handles,
                                                    Handle handle)
{
    const ItemType::Enum type = ItemType::FromHandle(handle);
    GameItem* record = InsertDefault(collection, type);
    if (record == nullptr)
    {
        return nullptr;
    }
    record->handle = handle;
    handles.Set(handle, record);
    CompleteInsert(collection, handles, record, type);
    return record;
}

void GameItemCollectionUtils::Remove(GameItemCollection& collection, HandleManager& handles, GameItem* item)
{
    // Type and handle are read first because the shift below overwrites the record.
    const ItemType::Enum type = ItemType::FromHandle(item->handle);
    handles.Remove(item->handle);
    const int size = RecordSize(type);
    const auto offset = static_cast<int>(reinterpret_cast<uint8_t*>(item) - collection.buffer);
    // With a 16-byte record at offset 32 and a total of 80, bytes 48 to 79 move down to 32 and
    // total becomes 64.
    ShiftFrom(collection, offset + size, -size, type);
    collection.count[type] -= 1;
    collection.total -= size;
    RepointFrom(collection, handles, offset);
}

void GameItemCollectionUtils::Reset(GameItemCollection& collection, HandleManager& handles)
{
    collection.total = 0;
    for (int type = 0; type < ItemType::Count; ++type)
    {
        collection.start[type] = 0;
        collection.count[type] = 0;
    }
    handles.Reset();
}

} // namespace zq
