#pragma once

namespace gr
{

// Scratch space of triangle sorting, reused from sort to sort: a run of float distances followed by a
// run of 16-bit triangle numbers, in one buffer that only grows.
class SortBuffer
{
public:
    SortBuffer();
    ~SortBuffer();
    SortBuffer(const SortBuffer&) = delete;
    SortBuffer& operator=(const SortBuffer&) = delete;

    // Room for floatCount floats and shortCount 16-bit values; the bytes beyond the old contents are zero,
    // and so are the old bytes that a smaller size leaves out. Throws lang::OutOfMemoryException.
    void reset(int shortCount, int floatCount);

    float* distances() { return m_distances; }
    unsigned short* order() { return m_order; }
    int size() const { return m_size; }
    int capacity() const { return m_capacity; }
    const unsigned char* data() const { return m_data; }

private:
    unsigned char* m_data;
    int m_size;
    int m_capacity;
    unsigned short* m_order;
    float* m_distances;
};

} // namespace gr
