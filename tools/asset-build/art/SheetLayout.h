#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace assetbuild
{

// Places the sprites of one sheet on one page of at most 4096 x 4096 pixels: rows of sprites, tallest
// first, with a 2-pixel gutter between neighbours so that filtering never mixes two sprites. Each sprite
// bleeds into its half of the gutter (its edge pixels repeated outwards), so that a sprite drawn scaled or
// stretched filters against its own edge rather than against transparency.
// Of the row widths tried, the one whose page takes the smallest power-of-two texture wins (the
// renderer pads the page to one), then the one with the smallest page.
class SheetLayout
{
public:
    static const int GUTTER = 2;
    // Bilinear filtering without mipmaps reads at most one texel past the edge of a quad, whatever the
    // scale it is drawn at, so one pixel of bleed is enough.
    static const int BLEED = GUTTER / 2;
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
    // The extent of the boxes.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The page: the extent and the bleed past its right and bottom edges, within the power-of-two texture
    // that holds the page, at whose edges the texture's clamping repeats the edge pixels instead.
    int pageWidth() const { return std::min(m_width + BLEED, powerOfTwo(m_width)); }
    int pageHeight() const { return std::min(m_height + BLEED, powerOfTwo(m_height)); }

    // Repeats the edge pixels of the box, whose picture is already in the RGBA page, BLEED pixels
    // outwards, corners included, as far as the page reaches.
    static void bleed(std::vector<unsigned char>& page, int pageWidth, int pageHeight, const Box& box);

private:
    std::vector<Box> m_boxes;
    int m_width = 0;
    int m_height = 0;
};

} // namespace assetbuild
