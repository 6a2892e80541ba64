#pragma once

#include <vector>

namespace assetbuild
{

// Places the cells of a font's glyphs on one image: rows filled left to right in the order given, one
// transparent pixel between cells so that filtering never bleeds, the narrowest power-of-two width at
// which the image is no taller than it is wide.
class GlyphAtlas
{
public:
    struct Cell
    {
        int width;
        int height;
        int x = 0;
        int y = 0;
    };

    // Places the cells and sizes the image.
    explicit GlyphAtlas(std::vector<Cell> cells);

    const std::vector<Cell>& cells() const { return m_cells; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    // The image's height with rows of the given width.
    int place(int width);

    std::vector<Cell> m_cells;
    int m_width = 0;
    int m_height = 0;
};

} // namespace assetbuild
