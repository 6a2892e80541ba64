#pragma once

#include "play/render/VisibilityItem.h"

namespace zq
{

// The drawing order of items that hang in front of one another.
class VisibilitySortingUtils
{
public:
    static constexpr int MaxRanges = 512;

    // Writes into order the indices of the items in drawing order. Each range is split about its first
    // item: items lying ahead of it along its facing direction move before it in their order, the others
    // stay after it. Only comparisons against pivots are made, so the order is not a total sort.
    static void GetVisibilityOrder(int* order, const VisibilityItem* items, int count);
};

} // namespace zq
