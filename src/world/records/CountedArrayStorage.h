#pragma once

#include "world/records/CountedArray.h"

namespace zq
{

// A counted array over an inline array of N elements. Its pointer points into the record itself, so
// it is never copied.
template <typename T, int N> struct CountedArrayStorage : CountedArray<T>
{
    T storage[N];

    CountedArrayStorage() : CountedArray<T>{N, 0, storage} {}
    CountedArrayStorage(const CountedArrayStorage&) = delete;
    CountedArrayStorage& operator=(const CountedArrayStorage&) = delete;
};

} // namespace zq
