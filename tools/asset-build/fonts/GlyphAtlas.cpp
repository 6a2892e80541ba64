/*
 * Tries widths of 32, 64, 128 and so on, laying out all cells anew for each, and keeps the first
 * that fits.
 */
#include "asset-build/fonts/GlyphAtlas.h"

#include "asset-build/BuildError.h"

#include <numeric>

namespace assetbuild
{

namespace
{

const int GAP = 1;
const int NARROWEST = 32;
const int WIDEST = 4096;

} // namespace

GlyphAtlas::GlyphAtlas(std::vector<Cell> cells) : m_cells(std::move(cells))
{
    std::vector<size_t> order(m_cells.size());
    // Identity order: cells are placed in glyph order.
    std::iota(order.begin(), order.end(), 0);
    for (m_width = NARROWEST; m_width <= WIDEST; m_width *= 2)
    {
        const std::pair<int, int> covered = SheetLayout::placeRows(m_cells, order, m_width, GAP);
        m_height = covered.second;
        // A height of 0 never passes, so a layout covering nothing ends in the error below.
        if (covered.first <= m_width && m_height > 0 && m_height <= m_width)
        {
            return;
        }
    }
    throw BuildError("the glyphs do not fit on a " + std::to_string(WIDEST) + " pixel image");
}

} // namespace assetbuild
