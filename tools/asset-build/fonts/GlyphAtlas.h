#pragma once

#include "asset-build/art/SheetLayout.h"

#include <vector>

namespace assetbuild
{

// Places the cells of a font's glyphs on one image: rows filled left to right in the order given, one
// transparent pixel between cells so that filtering never bleeds, the narrowest power-of-two width at
// which the image is no taller than it is wide.
class GlyphAtlas
{
public:
    using Cell = SheetLayout::Box;

    // Places the cells and sizes the image.
    explicit GlyphAtlas(std::vector<Cell> cells);

    const std::vector<Cell>& cells() const { return m_cells; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::vector<Cell> m_cells;
    int m_width = 0;
    int m_height = 0;
};

} // namespace assetbuild
