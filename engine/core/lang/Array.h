#pragma once

#include "lang/throw_OutOfMemoryException.h"

#include <climits>
#include <new>

namespace lang
{

// Growable array of elements held by value. Every slot of the block is a constructed element; the slots
// beyond the size hold default values. The capacity never shrinks. Indices are not range-checked.
template <class T> class Array
{
public:
    Array() : m_data(nullptr), m_size(0), m_capacity(0) {}
    Array(const Array& other) : Array() { *this = other; }
    ~Array() { deleteArray(m_data); }

    Array& operator=(const Array& other)
    {
        if (this != &other)
        {
            if (other.m_size > m_capacity)
            {
                setNewCapacity(other.m_size);
            }
            for (int i = 0; i < other.m_size; ++i)
            {
                m_data[i] = other.m_data[i];
            }
            for (int i = other.m_size; i < m_size; ++i)
            {
                m_data[i] = T();
            }
            m_size = other.m_size;
        }
        return *this;
    }

    // The copy is taken first, so adding an element of this very array is safe.
    void add(const T& element)
    {
        const T copy(element);
        if (m_size == m_capacity)
        {
            setNewCapacity(m_size + 1);
        }
        m_data[m_size++] = copy;
    }

    void remove(int index)
    {
        for (int i = index; i + 1 < m_size; ++i)
        {
            m_data[i] = m_data[i + 1];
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
        // The fill value may live in this array's own block.
        const T copy(fill);
        if (count > m_capacity)
        {
            setNewCapacity(count);
        }
        for (int i = m_size; i < count; ++i)
        {
            m_data[i] = copy;
        }
        for (int i = count; i < m_size; ++i)
        {
            m_data[i] = T();
        }
        m_size = count;
    }

    void clear() { resize(0); }

    // Grows to max(request, twice the capacity, 32 bytes' worth of elements); the old slots are reset
    // after their elements were copied, so no stale copy of a byte buffer or a reference stays behind.
    void setNewCapacity(int request)
    {
        const int twice = m_capacity < INT_MAX / 2 ? 2 * m_capacity : INT_MAX;
        const int smallest = static_cast<int>((32 + sizeof(T) - 1) / sizeof(T));
        int capacity = twice > smallest ? twice : smallest;
        if (request > capacity)
        {
            capacity = request;
        }
        T* const block = new (std::nothrow) T[capacity]();
        if (!block)
        {
            throw_OutOfMemoryException();
        }
        const int kept = m_size < capacity ? m_size : capacity;
        for (int i = 0; i < kept; ++i)
        {
            block[i] = m_data[i];
            m_data[i] = T();
        }
        deleteArray(m_data);
        m_data = block;
        m_size = kept;
        m_capacity = capacity;
    }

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
    T* m_data;
    int m_size;
    int m_capacity;
};

} // namespace lang
