#pragma once

#include "world/base/Handle.h"

#include <cstdint>

namespace zq
{

// Turns handles into the current addresses of item records and rejects stale handles: a freed slot
// gets a new serial when it is issued again.
class HandleManager
{
public:
    static constexpr int MaxEntries = 4096;

    // One slot: a word of next free index, serial and flags, then the record's address.
    class HandleEntry
    {
        uint32_t bits;

    public:
        HandleEntry();
        explicit HandleEntry(uint32_t nextFreeIndex);

        uint32_t GetNextFreeIndex() const { return bits & IndexMask; }
        void SetNextFreeIndex(uint32_t index) { bits = (bits & ~IndexMask) | (index & IndexMask); }
        uint32_t GetSerial() const { return (bits >> SerialShift) & SerialMask; }
        void SetSerial(uint32_t serial)
        {
            bits = (bits & ~(SerialMask << SerialShift)) | (serial & SerialMask) << SerialShift;
        }
        bool IsActive() const { return (bits & ActiveBit) != 0; }
        void SetActive(bool active) { bits = active ? bits | ActiveBit : bits & ~ActiveBit; }
        bool IsEndOfList() const { return (bits & EndOfListBit) != 0; }
        void SetEndOfList(bool end) { bits = end ? bits | EndOfListBit : bits & ~EndOfListBit; }

        void* pointer;

        static constexpr uint32_t IndexMask = 0xFFF;
        static constexpr uint32_t SerialShift = 12;
        static constexpr uint32_t SerialMask = 0x3FFF;
        static constexpr uint32_t ActiveBit = 1u << 26;
        static constexpr uint32_t EndOfListBit = 1u << 27;
    };

    HandleManager();

    void Reset();
    // The null handle when every slot is in use.
    Handle Add(void* pointer, uint32_t type);
    // Makes exactly this handle live, for records loaded with their stored handles.
    void Set(Handle handle, void* pointer);
    // Re-points a live handle after its record moved.
    void Update(Handle handle, void* pointer);
    // Frees the slot of a live handle; anything else is ignored.
    void Remove(Handle handle);
    bool Get(Handle handle, void*& pointer) const;
    void* Get(Handle handle) const;
    // The free entry whose next index is index, or -1.
    int GetEntryIndexPointingTo(int index) const;
    int GetCount() const { return count; }

    HandleEntry entries[MaxEntries];
    int32_t count;
    int32_t freeHead;
    // One past the highest entry changed since the last reset; the entries from here on are as Reset
    // leaves them, so that a copy can stop here.
    int32_t used;

private:
    const HandleEntry* LiveEntry(Handle handle) const;
    void Touch(uint32_t index);
};

} // namespace zq
