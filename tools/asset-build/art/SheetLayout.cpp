/*
 * Packs boxes into rows and repeats their edge pixels into the gutters. The constructor runs
 * placeRows once for each candidate row width, scores the resulting page, and runs it again with
 * the winner, so the stored boxes hold the final positions. bleed works on pixels rather than on
 * the layout: it has to run after a box's picture has been copied into the page.
 */
#include "asset-build/art/SheetLayout.h"

#include "asset-build/BuildError.h"

#include <algorithm>
#include <numeric>

namespace assetbuild
{

int SheetLayout::powerOfTwo(int value)
{
    int power = 1;
    while (power < value)
    {
        power *= 2;
    }
    return power;
}

void SheetLayout::bleed(std::vector<unsigned char>& page, int pageWidth, int pageHeight, const Box& box)
{
    // An empty box has no edge pixel to repeat, and std::clamp needs an upper bound that is not
    // below its lower one.
    if (box.width <= 0 || box.height <= 0)
    {
        return;
    }
    const int left = std::max(box.x - BLEED, 0);
    const int top = std::max(box.y - BLEED, 0);
    const int right = std::min(box.x + box.width + BLEED, pageWidth);
    const int bottom = std::min(box.y + box.height + BLEED, pageHeight);
    for (int y = top; y < bottom; ++y)
    {
        // Clamping finds the nearest pixel inside the box: with x = 10 and width = 4, column 9
        // copies column 10 and column 14 copies column 13. Sources lie inside the box and targets
        // outside it, so no source is overwritten on the way.
        const int fromY = std::clamp(y, box.y, box.y + box.height - 1);
        for (int x = left; x < right; ++x)
        {
            const int fromX = std::clamp(x, box.x, box.x + box.width - 1);
            if (fromX != x || fromY != y)
            {
                std::copy_n(&page[(static_cast<size_t>(fromY) * pageWidth + fromX) * 4], 4,
                            &page[(static_cast<size_t>(y) * pageWidth + x) * 4]);
            }
        }
    }
}

std::pair<int, int> SheetLayout::placeRows(std::vector<Box>& boxes, const std::vector<size_t>& order,
                                           int limit, int gap)
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int width = 0;
    for (const size_t index : order)
    {
        Box& box = boxes[index];
        // The gap after the last box does not count against the limit: with limit 10, gap 2 and
        // three boxes 4 wide, the second ends exactly at 10 and the third starts a new row. The
        // test x > 0 keeps an overwide box from leaving an empty row above it.
        if (x > 0 && x + box.width > limit)
        {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        box.x = x;
        box.y = y;
        width = std::max(width, x + box.width);
        x += box.width + gap;
        rowHeight = std::max(rowHeight, box.height);
    }
    return {width, y + rowHeight};
}

SheetLayout::SheetLayout(std::vector<Box> boxes) : m_boxes(std::move(boxes))
{
    std::vector<size_t> order(m_boxes.size());
    std::iota(order.begin(), order.end(), 0);
    // The first box of a row is its tallest this way, and the stable sort keeps boxes of equal
    // height in the order given, so the same input packs the same way.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return m_boxes[a].height > m_boxes[b].height; });
    int widest = 0;
    for (const Box& box : m_boxes)
    {
        widest = std::max(widest, box.width);
    }
    long bestTexture = 0;
    long bestPage = 0;
    int bestLimit = 0;
    // Tries the widest box first and then each larger power of two: a widest box of 100 gives 100,
    // 128, 256 and so on up to 4096. Without boxes, or with zero widths only, nothing is tried and
    // the error below follows.
    for (int limit = widest; limit <= LARGEST && widest > 0;
         limit = std::min(limit * 2, powerOfTwo(limit + 1)))
    {
        const std::pair<int, int> page = placeRows(m_boxes, order, limit, GUTTER);
        // Only the height needs a test, since no box is wider than the limit and the limit is at
        // most LARGEST.
        if (page.second <= LARGEST)
        {
            const long texture = static_cast<long>(powerOfTwo(page.first)) * powerOfTwo(page.second);
            const long area = static_cast<long>(page.first) * page.second;
            // Strict comparisons let the narrower limit win a full tie.
            if (bestLimit == 0 || texture < bestTexture || (texture == bestTexture && area < bestPage))
            {
                bestTexture = texture;
                bestPage = area;
                bestLimit = limit;
            }
        }
    }
    if (bestLimit == 0)
    {
        throw BuildError("the sprites do not fit on one " + std::to_string(LARGEST) + " x " +
                         std::to_string(LARGEST) + " page");
    }
    // The trials overwrote the positions in m_boxes, so the winning limit has to be placed once
    // more.
    const std::pair<int, int> page = placeRows(m_boxes, order, bestLimit, GUTTER);
    m_width = page.first;
    m_height = page.second;
}

} // namespace assetbuild
