#pragma once

namespace zq
{

// A fixed-capacity array that its owner fills: capacity, count of used elements, the elements.
template <typename T> struct CountedArray
{
    int capacity;
    int count;
    T* elements;
};

} // namespace zq
