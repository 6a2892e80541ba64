#include "play/render/VisibilitySortingUtils.h"

namespace zq
{

namespace
{

struct Range
{
    int first;
    int last;
};

bool Ahead(const VisibilityItem& item, const VisibilityItem& pivot)
{
    const float dx = item.position.x - pivot.position.x;
    const float dy = item.position.y - pivot.position.y;
    return dx * pivot.facing.x + dy * pivot.facing.y > 0.0f;
}

} // namespace

void VisibilitySortingUtils::GetVisibilityOrder(int* order, const VisibilityItem* items, int count)
{
    for (int i = 0; i < count; ++i)
    {
        order[i] = i;
    }
    if (count < 2)
    {
        return;
    }
    // Every push splits a range of two or more, so the stack never holds more than count ranges.
    Range stack[MaxRanges];
    int top = 0;
    stack[top++] = Range{0, count - 1};
    while (top > 0)
    {
        const Range range = stack[--top];
        const int pivot = order[range.first];
        // Items ahead of the pivot are gathered in front of it in their order; the rest follow it.
        int ahead = range.first;
        int behind[MaxRanges];
        int behindCount = 0;
        for (int i = range.first + 1; i <= range.last; ++i)
        {
            const int item = order[i];
            if (Ahead(items[item], items[pivot]))
            {
                order[ahead++] = item;
            }
            else
            {
                behind[behindCount++] = item;
            }
        }
        order[ahead] = pivot;
        for (int i = 0; i < behindCount; ++i)
        {
            order[ahead + 1 + i] = behind[i];
        }
        if (ahead - range.first >= 2 && top < MaxRanges)
        {
            stack[top++] = Range{range.first, ahead - 1};
        }
        if (range.last - ahead >= 2 && top < MaxRanges)
        {
            stack[top++] = Range{ahead + 1, range.last};
        }
    }
}

} // namespace zq
