#pragma once

#include "lang/throw_OutOfMemoryException.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace lang
{

// Growable array of elements held by value. Slots beyond the size that the array once handed out hold
// default values; the slots of a grown block that it never handed out are left as they come (unbuilt
// for elements that are not plain values). The capacity never shrinks. Indices are not range-checked.
template <class T> class Array
{
public:
    Array() : m_data(nullptr), m_end(nullptr), m_built(nullptr), m_limit(nullptr) {}
    Array(const Array& other) : Array()
    {
        const int count = other.size();
        if (count > 0)
        {
            reallocate(count, 0);
            writeSlots(other.m_data, count);
            m_end = m_data + count;
        }
    }
    ~Array() { release(m_data, m_built); }

    Array& operator=(const Array& other)
    {
        if (this != &other)
        {
            const int count = other.size();
            if (count > capacity())
            {
                // Every element held is overwritten, so none is carried into the new block.
                reallocate(count, 0);
            }
            writeSlots(other.m_data, count);
            resetSlots(m_data + count, m_end);
            m_end = m_data + count;
        }
        return *this;
    }

    void add(const T& element)
    {
        if (m_end != m_limit)
        {
            putAtEnd(element);
            return;
        }
        // The element may live in this very block, which growing frees.
        T copy(element);
        setNewCapacity(size() + 1);
        putAtEnd(std::move(copy));
    }

    // Exchanges the blocks, so a large array changes hands without a copy.
    void swap(Array& other)
    {
        std::swap(m_data, other.m_data);
        std::swap(m_end, other.m_end);
        std::swap(m_built, other.m_built);
        std::swap(m_limit, other.m_limit);
    }

    void remove(int index)
    {
        T* const slot = m_data + index;
        if constexpr (PLAIN)
        {
            if (slot + 1 < m_end)
            {
                std::memmove(slot, slot + 1, sizeof(T) * static_cast<size_t>(m_end - slot - 1));
            }
        }
        else
        {
            std::move(slot + 1, m_end, slot);
        }
        --m_end;
        *m_end = T();
    }

    int indexOf(const T& element) const
    {
        const T* from = m_data;
        if constexpr (VECTOR_SCAN)
        {
            from = skipBlocksWithout(from, m_end, element);
        }
        const T* const found = std::find(from, static_cast<const T*>(m_end), element);
        return found != m_end ? static_cast<int>(found - m_data) : -1;
    }

    void resize(int count, const T& fill = T())
    {
        if (count <= size())
        {
            resetSlots(m_data + count, m_end);
        }
        else if (count <= capacity())
        {
            fillSlots(m_end, m_data + count, fill);
        }
        else
        {
            // The fill value may live in this array's own block.
            const T copy(fill);
            setNewCapacity(count);
            fillSlots(m_end, m_data + count, copy);
        }
        m_end = m_data + count;
    }

    void clear()
    {
        resetSlots(m_data, m_end);
        m_end = m_data;
    }

    // Grows to max(request, twice the capacity, 32 bytes' worth of elements), moving the elements over.
    void setNewCapacity(int request) { reallocate(request, size()); }

    T& operator[](int index) { return m_data[index]; }
    const T& operator[](int index) const { return m_data[index]; }
    int size() const { return static_cast<int>(m_end - m_data); }
    int capacity() const { return static_cast<int>(m_limit - m_data); }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_end; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_end; }

private:
    // Plain values are copied as bytes, and every slot of their block counts as built: each is written
    // before the array hands it out.
    static constexpr bool PLAIN =
        std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>;
    // Numbers are searched a block of vector compares at a time.
    static constexpr bool VECTOR_SCAN = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 8;
    static constexpr bool OVER_ALIGNED = alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    // The start of the first block of four 16-byte lanes that holds the value, or of the short tail: the
    // compares of a block have no early exit, so they run as vector compares.
    static const T* skipBlocksWithout(const T* from, const T* end, T value)
    {
        typedef T Lanes __attribute__((vector_size(16)));
        constexpr int LANES = static_cast<int>(16 / sizeof(T));
        const Lanes wanted = Lanes{} + value;
        while (end - from >= 4 * LANES)
        {
            Lanes lanes[4];
            std::memcpy(lanes, from, sizeof lanes);
            const auto hits =
                (lanes[0] == wanted) | (lanes[1] == wanted) | (lanes[2] == wanted) | (lanes[3] == wanted);
            uint64_t words[2];
            std::memcpy(words, &hits, sizeof words);
            if ((words[0] | words[1]) != 0)
            {
                break;
            }
            from += 4 * LANES;
        }
        return from;
    }

    // Null when the block cannot be had.
    static T* allocate(int capacity)
    {
        if (static_cast<size_t>(capacity) > SIZE_MAX / sizeof(T))
        {
            return nullptr;
        }
        const size_t bytes = sizeof(T) * static_cast<size_t>(capacity);
        if constexpr (OVER_ALIGNED)
        {
            return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T)), std::nothrow));
        }
        else
        {
            return static_cast<T*>(::operator new(bytes, std::nothrow));
        }
    }

    // Destroys the built slots up to built and frees the block.
    static void release(T* block, T* built)
    {
        if constexpr (!PLAIN)
        {
            std::destroy(block, built);
        }
        if constexpr (OVER_ALIGNED)
        {
            ::operator delete(block, std::align_val_t(alignof(T)));
        }
        else
        {
            ::operator delete(block);
        }
    }

    // Through a local: a byte written through the block could otherwise be the end pointer itself,
    // which would have to be read again to advance it.
    template <class V> void putAtEnd(V&& element)
    {
        T* const end = m_end;
        if constexpr (PLAIN)
        {
            *end = std::forward<V>(element);
        }
        else if (end != m_built)
        {
            *end = std::forward<V>(element);
        }
        else
        {
            new (end) T(std::forward<V>(element));
            m_built = end + 1;
        }
        m_end = end + 1;
    }

    // A new block by the growth rule holding the first min(kept, capacity) elements; the old one is freed.
    void reallocate(int request, int kept)
    {
        const int current = capacity();
        const int twice = current < INT_MAX / 2 ? 2 * current : INT_MAX;
        const int smallest = static_cast<int>((32 + sizeof(T) - 1) / sizeof(T));
        int count = twice > smallest ? twice : smallest;
        if (request > count)
        {
            count = request;
        }
        T* const block = allocate(count);
        if (!block)
        {
            throw_OutOfMemoryException();
        }
        kept = kept < 0 ? 0 : kept < count ? kept : count;
        if constexpr (PLAIN)
        {
            if (kept > 0)
            {
                std::memcpy(block, m_data, sizeof(T) * static_cast<size_t>(kept));
            }
        }
        else
        {
            try
            {
                std::uninitialized_move(m_data, m_data + kept, block);
            }
            catch (...)
            {
                release(block, block);
                throw;
            }
        }
        release(m_data, m_built);
        m_data = block;
        m_end = block + kept;
        m_built = PLAIN ? block + count : block + kept;
        m_limit = block + count;
    }

    // The first count slots from the source's elements, assigned where built and built beyond.
    void writeSlots(const T* source, int count)
    {
        if constexpr (PLAIN)
        {
            if (count > 0)
            {
                std::memcpy(m_data, source, sizeof(T) * static_cast<size_t>(count));
            }
        }
        else
        {
            T* const to = m_data + count;
            T* const built = std::min(m_built, to);
            const T* const rest = source + (built - m_data);
            std::copy(source, rest, m_data);
            for (T* slot = built; slot < to; ++slot)
            {
                new (slot) T(rest[slot - built]);
                m_built = slot + 1;
            }
        }
    }

    void fillSlots(T* from, T* to, const T& fill)
    {
        if (from >= to)
        {
            return;
        }
        if constexpr (PLAIN)
        {
            std::fill(from, to, fill);
        }
        else
        {
            T* const built = std::max(from, std::min(m_built, to));
            std::fill(from, built, fill);
            for (T* slot = built; slot < to; ++slot)
            {
                new (slot) T(fill);
                m_built = slot + 1;
            }
        }
    }

    static void resetSlots(T* from, T* to)
    {
        if (from < to)
        {
            std::fill(from, to, T());
        }
    }

    T* m_data;
    // One past the last element.
    T* m_end;
    // One past the last slot holding a live value: the elements, then the defaults of dropped ones.
    T* m_built;
    T* m_limit;
};

} // namespace lang
