#pragma once

#include "lang/throw_OutOfMemoryException.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace lang
{

// Growable array of elements held by value. Slots beyond the size hold default values, except that a grown
// block of plain values leaves the slots it never handed out unfilled. The capacity never shrinks.
// Indices are not range-checked.
template <class T> class Array
{
public:
    Array() : m_data(nullptr), m_size(0), m_capacity(0) {}
    Array(const Array& other) : Array()
    {
        if (other.m_size > 0)
        {
            reallocate(other.m_size, 0);
            copyElements(other.m_data, other.m_size, m_data);
            m_size = other.m_size;
        }
    }
    ~Array() { deleteArray(m_data); }

    Array& operator=(const Array& other)
    {
        if (this != &other)
        {
            if (other.m_size > m_capacity)
            {
                // Every element held is overwritten, so none is carried into the new block.
                reallocate(other.m_size, 0);
            }
            copyElements(other.m_data, other.m_size, m_data);
            resetSlots(other.m_size, m_size);
            m_size = other.m_size;
        }
        return *this;
    }

    void add(const T& element)
    {
        if (m_size < m_capacity)
        {
            m_data[m_size++] = element;
            return;
        }
        // The element may live in this very block, which growing frees.
        T copy(element);
        setNewCapacity(m_size + 1);
        m_data[m_size++] = std::move(copy);
    }

    // Exchanges the blocks, so a large array changes hands without a copy.
    void swap(Array& other)
    {
        T* const data = m_data;
        const int size = m_size;
        const int capacity = m_capacity;
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_data = data;
        other.m_size = size;
        other.m_capacity = capacity;
    }

    void remove(int index)
    {
        if constexpr (PLAIN)
        {
            if (index + 1 < m_size)
            {
                std::memmove(m_data + index, m_data + index + 1, sizeof(T) * (m_size - index - 1));
            }
        }
        else
        {
            for (int i = index; i + 1 < m_size; ++i)
            {
                m_data[i] = std::move(m_data[i + 1]);
            }
        }
        --m_size;
        m_data[m_size] = T();
    }

    int indexOf(const T& element) const
    {
        for (int i = 0; i < m_size; ++i)
        {
            if (m_data[i] == element)
            {
                return i;
            }
        }
        return -1;
    }

    void resize(int count, const T& fill = T())
    {
        if (count <= m_size)
        {
            resetSlots(count, m_size);
        }
        else if (count <= m_capacity)
        {
            fillSlots(m_size, count, fill);
        }
        else
        {
            // The fill value may live in this array's own block.
            const T copy(fill);
            setNewCapacity(count);
            fillSlots(m_size, count, copy);
        }
        m_size = count;
    }

    void clear()
    {
        resetSlots(0, m_size);
        m_size = 0;
    }

    // Grows to max(request, twice the capacity, 32 bytes' worth of elements), moving the elements over.
    void setNewCapacity(int request) { reallocate(request, m_size); }

    static void deleteArray(T* block) { delete[] block; }

    T& operator[](int index) { return m_data[index]; }
    const T& operator[](int index) const { return m_data[index]; }
    int size() const { return m_size; }
    int capacity() const { return m_capacity; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

private:
    // Plain values are copied as bytes, and the slots of a new block are left as they come: each is
    // written before the array hands it out.
    static constexpr bool PLAIN =
        std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>;

    // A new block by the growth rule holding the first min(kept, capacity) elements; the old one is freed.
    void reallocate(int request, int kept)
    {
        const int twice = m_capacity < INT_MAX / 2 ? 2 * m_capacity : INT_MAX;
        const int smallest = static_cast<int>((32 + sizeof(T) - 1) / sizeof(T));
        int capacity = twice > smallest ? twice : smallest;
        if (request > capacity)
        {
            capacity = request;
        }
        T* block;
        if constexpr (PLAIN)
        {
            block = new (std::nothrow) T[capacity];
        }
        else
        {
            block = new (std::nothrow) T[capacity]();
        }
        if (!block)
        {
            throw_OutOfMemoryException();
        }
        kept = kept < 0 ? 0 : kept < capacity ? kept : capacity;
        if constexpr (PLAIN)
        {
            if (kept > 0)
            {
                std::memcpy(block, m_data, sizeof(T) * kept);
            }
        }
        else
        {
            for (int i = 0; i < kept; ++i)
            {
                block[i] = std::move(m_data[i]);
            }
        }
        deleteArray(m_data);
        m_data = block;
        m_size = kept;
        m_capacity = capacity;
    }

    static void copyElements(const T* source, int count, T* target)
    {
        if constexpr (PLAIN)
        {
            if (count > 0)
            {
                std::memcpy(target, source, sizeof(T) * count);
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                target[i] = source[i];
            }
        }
    }

    // Through a local pointer: a byte written through the block could otherwise be the block pointer
    // itself, which would have to be read again for every slot.
    void fillSlots(int from, int to, const T& fill)
    {
        T* const data = m_data;
        if (from < to)
        {
            std::fill(data + from, data + to, fill);
        }
    }

    void resetSlots(int from, int to)
    {
        T* const data = m_data;
        if (from < to)
        {
            std::fill(data + from, data + to, T());
        }
    }

    T* m_data;
    int m_size;
    int m_capacity;
};

} // namespace lang
