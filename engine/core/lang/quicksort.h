#pragma once

namespace lang
{

// Comparison that makes lang::quicksort sort descending.
template <class T> struct greater
{
    bool operator()(const T& a, const T& b) const { return b < a; }
};

// In-place sort of [first, last) in the order where less(a, b) puts a first: Hoare partition around the
// middle element, recursing into the left part and looping on the right. Not stable.
template <class T, class Compare> void quicksort(T* first, T* last, Compare less)
{
    while (last - first > 0)
    {
        const int n = static_cast<int>(last - first);
        const T pivot = first[n / 2];
        int i = 0;
        int j = n - 1;
        for (;;)
        {
            while (less(first[i], pivot))
            {
                ++i;
            }
            while (less(pivot, first[j]))
            {
                --j;
            }
            if (j < i)
            {
                break;
            }
            const T swapped = first[i];
            first[i] = first[j];
            first[j] = swapped;
            ++i;
            --j;
            if (j < i)
            {
                break;
            }
        }
        if (j > 0)
        {
            quicksort(first, first + j + 1, less);
        }
        if (i >= n - 1)
        {
            return;
        }
        first += i;
    }
}

template <class T> void quicksort(T* first, T* last)
{
    quicksort(first, last, [](const T& a, const T& b) { return a < b; });
}

} // namespace lang
