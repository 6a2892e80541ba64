/*
 * Keeps a fixed table of slots whose free ones are chained through their next index, starting at
 * freeHead. Add takes the slot at the head and Remove puts one back there, so the slot freed last
 * is issued first. Set can take a slot out of the middle of the chain. Lookups and Remove go
 * through LiveEntry, which compares the handle's serial with the slot's.
 */
#include "world/base/HandleManager.h"

#include <algorithm>

namespace zq
{

namespace
{

const uint32_t TypeShift = 26;

uint32_t SlotOf(Handle handle)
{
    return handle & HandleManager::HandleEntry::IndexMask;
}

uint32_t SerialOf(Handle handle)
{
    return (handle >> HandleManager::HandleEntry::SerialShift) & HandleManager::HandleEntry::SerialMask;
}

} // namespace

HandleManager::HandleEntry::HandleEntry() : HandleEntry(0) {}

// The serial starts at 1 and Add raises it before use, so slot 0 with type 0 is first issued as
// 0x2000 and not as the null handle.
HandleManager::HandleEntry::HandleEntry(uint32_t nextFreeIndex)
    : bits((nextFreeIndex & IndexMask) | 1u << SerialShift), pointer(nullptr)
{
}

HandleManager::HandleManager() : count(0), freeHead(0), used(0)
{
    Reset();
}

void HandleManager::Reset()
{
    count = 0;
    freeHead = 0;
    used = 0;
    for (int i = 0; i < MaxEntries - 1; ++i)
    {
        entries[i] = HandleEntry(static_cast<uint32_t>(i + 1));
    }
    entries[MaxEntries - 1] = HandleEntry(0);
    // GetEntryIndexPointingTo stops at this flag; a next index of 0 could not mark the end, as 0
    // is a real slot.
    entries[MaxEntries - 1].SetEndOfList(true);
}

Handle HandleManager::Add(void* pointer, uint32_t type)
{
    // With every slot live the free list would hand out a live slot again.
    if (count >= MaxEntries)
    {
        return 0;
    }
    const uint32_t i = static_cast<uint32_t>(freeHead);
    Touch(i);
    HandleEntry& entry = entries[i];
    freeHead = static_cast<int32_t>(entry.GetNextFreeIndex());
    entry.SetNextFreeIndex(0);
    entry.SetSerial(entry.GetSerial() + 1);
    entry.pointer = pointer;
    entry.SetActive(true);
    ++count;
    // Slot 5, serial 2 and type 3 give 0x0C002005. The type must be below 64, as higher bits are
    // shifted out.
    return i | entry.GetSerial() << HandleEntry::SerialShift | type << TypeShift;
}

void HandleManager::Set(Handle handle, void* pointer)
{
    const uint32_t i = SlotOf(handle);
    Touch(i);
    HandleEntry& entry = entries[i];
    // A slot that is live already (a handle stored twice) is only re-pointed: it is in no free list to
    // unlink from and must not be counted twice.
    if (!entry.IsActive())
    {
        if (static_cast<int32_t>(i) == freeHead)
        {
            freeHead = static_cast<int32_t>(entry.GetNextFreeIndex());
        }
        else
        {
            // The chain runs one way, so the predecessor has to be searched for from the head.
            // Right after Reset, setting slot 2 finds slot 1 and links it to slot 3.
            const int previous = GetEntryIndexPointingTo(static_cast<int>(i));
            if (previous >= 0)
            {
                // The predecessor changes too and may lie above the slot itself, so used has to
                // cover it.
                Touch(static_cast<uint32_t>(previous));
                entries[previous].SetNextFreeIndex(entry.GetNextFreeIndex());
            }
        }
        ++count;
    }
    entry.SetSerial(SerialOf(handle));
    entry.pointer = pointer;
    entry.SetActive(true);
}

// Checks neither liveness nor serial: a stale handle would re-point the slot's present owner.
void HandleManager::Update(Handle handle, void* pointer)
{
    Touch(SlotOf(handle));
    entries[SlotOf(handle)].pointer = pointer;
}

void HandleManager::Remove(Handle handle)
{
    // Freeing a slot twice, or through a stale handle, would put it into the free list twice and let
    // two items share it.
    if (LiveEntry(handle) == nullptr)
    {
        return;
    }
    const uint32_t i = SlotOf(handle);
    HandleEntry& entry = entries[i];
    // The serial stays as it is: until the slot is issued again its old handles fail on the active
    // flag, afterwards on the serial.
    entry.SetNextFreeIndex(static_cast<uint32_t>(freeHead));
    entry.SetActive(false);
    freeHead = static_cast<int32_t>(i);
    --count;
}

// On false, pointer keeps the value it had.
bool HandleManager::Get(Handle handle, void*& pointer) const
{
    const HandleEntry* entry = LiveEntry(handle);
    if (entry == nullptr)
    {
        return false;
    }
    pointer = entry->pointer;
    return true;
}

void* HandleManager::Get(Handle handle) const
{
    const HandleEntry* entry = LiveEntry(handle);
    return entry != nullptr ? entry->pointer : nullptr;
}

// Gives -1 for the head as well, since no free entry points to it; Set handles that case first.
int HandleManager::GetEntryIndexPointingTo(int index) const
{
    int current = freeHead;
    while (!entries[current].IsEndOfList())
    {
        const int next = static_cast<int>(entries[current].GetNextFreeIndex());
        if (next == index)
        {
            return current;
        }
        current = next;
    }
    return -1;
}

const HandleManager::HandleEntry* HandleManager::LiveEntry(Handle handle) const
{
    const HandleEntry& entry = entries[SlotOf(handle)];
    if (!entry.IsActive() || entry.GetSerial() != SerialOf(handle))
    {
        return nullptr;
    }
    return &entry;
}

void HandleManager::Touch(uint32_t index)
{
    used = std::max(used, static_cast<int32_t>(index) + 1);
}

} // namespace zq
