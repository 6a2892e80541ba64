/*
 * Packs glyph cells into rows at widths of 32, 64 and so on up to 4096 until the height no longer
 * exceeds the width, each try overwriting the positions of the last.
 */
#include "assetbuild/GlyphAtlas.h"

#include "assetbuild/BuildError.h"

#include <algorithm>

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
    for (m_width = NARROWEST; m_width <= WIDEST; m_width *= 2)
    {
        m_height = place(m_width);
        if (m_height > 0 && m_height <= m_width)
        {
            return;
        }
    }
    throw BuildError("the glyphs do not fit on a " + std::to_string(WIDEST) + " pixel image");
}

int GlyphAtlas::place(int width)
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (Cell& cell : m_cells)
    {
        if (cell.width > width)
        {
            // 0 tells the constructor to try the next width.
            return 0;
        }
        // No gap is needed after a row's last cell: widths 15 and 16 exactly fill 32.
        if (x + cell.width > width)
        {
            x = 0;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        cell.x = x;
        cell.y = y;
        x += cell.width + GAP;
        rowHeight = std::max(rowHeight, cell.height);
    }
    return y + rowHeight;
}

} // namespace assetbuild
