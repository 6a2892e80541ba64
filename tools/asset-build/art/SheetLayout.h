#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace assetbuild
{

// Places the sprites of one sheet on one page of at most 4096 x 4096 pixels: rows of sprites, tallest
// first, with a 2-pixel transparent gutter between neighbours so that filtering never mixes two sprites.
// Of the row widths tried, the one whose page takes the smallest power-of-two texture wins (the
// renderer pads the page to one), then the one with the smallest page.
class SheetLayout
{
public:
    static const int GUTTER = 2;
    static const int LARGEST = 4096;

    struct Box
    {
        int width;
        int height;
        int x = 0;
        int y = 0;
    };

    // A BuildError when the boxes fit no page.
    explicit SheetLayout(std::vector<Box> boxes);

    // In the order given.
    const std::vector<Box>& boxes() const { return m_boxes; }
    // Places the boxes in rows no wider than limit, filled in the order given with gap pixels between
    // neighbours; the width and height of what they cover. A box wider than limit makes the width exceed it.
    static std::pair<int, int> placeRows(std::vector<Box>& boxes, const std::vector<size_t>& order, int limit,
                                         int gap);
    // The smallest power of two at least value, the side of a texture that holds value pixels.
    static int powerOfTwo(int value);
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::vector<Box> m_boxes;
    int m_width = 0;
    int m_height = 0;
};

} // namespace assetbuild
