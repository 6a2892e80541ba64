/*
 * Lays out a set of PNG pictures as one sheet: every picture is decoded first, the sheet's size is
 * worked out from the count and the first picture's shape, and then each cell gets a tab, its file
 * name as text and a reduced copy of the picture. Canvas owns the RGBA pixels that all the drawing
 * goes into. Its fill clips to the sheet and the text is drawn through fill, while drawScaled
 * writes unclipped and depends on Write having made the sheet large enough.
 */
#include "ContactSheet.h"

#include "common/PngFile.h"
#include "common/ToolOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace atlas
{

namespace
{

// A 5 x 7 pixel font for the tabs: each glyph is seven rows of five bits, the top row first.
struct Glyph
{
    char c;
    // Bit 0x10 is the leftmost column and 0x01 the rightmost; text() looks at no higher bits.
    uint8_t rows[7];
};

const Glyph Font[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

// Sheet pixels, like Gap. Text is 7 * TextScale = 14 high, which leaves 7 above and below it in a
// tab.
const int TabHeight = 28;
const int TextScale = 2;
const int Gap = 8;

struct Canvas
{
    int width;
    int height;
    // Four bytes a pixel, row after row from the top. It must hold width * height * 4 bytes before
    // anything is drawn, since fill checks against width and height and not against this size.
    std::vector<unsigned char> rgba;

    void fill(int x0, int y0, int w, int h, const unsigned char colour[3])
    {
        // The limits clip the rectangle to the canvas: x0 = -3 with w = 5 paints columns 0 and 1,
        // and a rectangle wholly outside paints nothing.
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
        {
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x)
            {
                // The cast comes before the multiplication so that the index is computed in size_t
                // and cannot overflow an int on a large sheet.
                unsigned char* const p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                std::copy_n(colour, 3, p);
                p[3] = 255;
            }
        }
    }

    // Upper-case text, from (x, y), each font pixel a square of TextScale.
    void text(int x, int y, const std::string& line, const unsigned char colour[3])
    {
        for (const char raw : line)
        {
            // toupper is undefined for negative values other than EOF, which a plain char can hold
            // for bytes above 127, hence the cast to unsigned char.
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
            for (const Glyph& glyph : Font)
            {
                if (glyph.c != c)
                {
                    continue;
                }
                for (int row = 0; row < 7; ++row)
                {
                    for (int column = 0; column < 5; ++column)
                    {
                        if (glyph.rows[row] & (0x10 >> column))
                        {
                            fill(x + column * TextScale, y + row * TextScale, TextScale, TextScale, colour);
                        }
                    }
                }
            }
            // Five columns and one of spacing, 12 pixels in all. The step is taken for characters
            // without a glyph too, so a space or an underscore leaves a blank of the same width.
            x += 6 * TextScale;
        }
    }
};

// The picture scaled down to cell width, each cell pixel the mean of the picture pixels it covers.
void drawScaled(Canvas& sheet, int left, int top, const std::vector<unsigned char>& picture, int width,
                int height, int cellWidth, int cellHeight)
{
    for (int y = 0; y < cellHeight; ++y)
    {
        // Neighbouring ranges meet without gap or overlap: 10 rows into 4 give 0-2, 2-5, 5-7 and
        // 7-10, the end excluded. The max keeps at least one row when the picture is smaller than
        // the cell, so the count divided by below is never zero.
        const int y0 = y * height / cellHeight, y1 = std::max(y0 + 1, (y + 1) * height / cellHeight);
        for (int x = 0; x < cellWidth; ++x)
        {
            const int x0 = x * width / cellWidth, x1 = std::max(x0 + 1, (x + 1) * width / cellWidth);
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
            {
                for (int sx = x0; sx < x1; ++sx)
                {
                    const unsigned char* const p = &picture[(static_cast<size_t>(sy) * width + sx) * 4];
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            unsigned char* const out =
                &sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left + x) * 4];
            for (int c = 0; c < 3; ++c)
            {
                out[c] = static_cast<unsigned char>(sum[c] / count);
            }
            // The picture's own alpha is left out of the mean, and the cell comes out opaque.
            out[3] = 255;
        }
    }
}

// "03-main-menu.png" → "03 MAIN-MENU".
std::string tabText(const std::string& path)
{
    // Without a slash, find_last_of gives npos, and adding 1 wraps it to 0, so the whole name is
    // kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    const size_t dash = name.find('-');
    if (dash != std::string::npos)
    {
        // Only the first dash, the one after the number, becomes a space; later ones belong to the
        // label.
        name[dash] = ' ';
    }
    return name;
}

} // namespace

bool ContactSheet::Write(const std::vector<std::string>& pictures, const std::string& path, int cellWidth,
                         int columns, std::string& error)
{
    // Besides an empty list this turns away a column count of zero, which the divisions below
    // could not take.
    if (pictures.empty() || cellWidth <= 0 || columns <= 0)
    {
        error = "no pictures for the contact sheet " + path;
        return false;
    }
    try
    {
        // All pictures are decoded before the sheet is laid out, so an unreadable one fails the
        // call before path is written.
        std::vector<std::vector<unsigned char>> pixels;
        std::vector<int> widths, heights;
        for (const std::string& picture : pictures)
        {
            int width = 0, height = 0;
            pixels.push_back(tools::PngFile::decode(tools::ToolOptions::readFile(picture), width, height));
            widths.push_back(width);
            heights.push_back(height);
        }
        // The first picture sets the shape of every cell: 1920 x 1080 at a cell width of 320 gives
        // 180. A picture of another shape is stretched to fit, which is why one sheet takes one
        // screen size.
        const int cellHeight = cellWidth * heights[0] / widths[0];
        const int count = static_cast<int>(pictures.size());
        const int used = std::min(columns, count);
        const int rows = (count + columns - 1) / columns;
        // Seven pictures in 5 columns use 5 columns and (7 + 4) / 5 = 2 rows. With cells of 320 x
        // 180 the sheet is 8 + 5 * 328 = 1648 wide and 8 + 2 * 216 = 440 high. Fewer pictures than
        // columns narrow the sheet.
        Canvas sheet{Gap + used * (cellWidth + Gap), Gap + rows * (TabHeight + cellHeight + Gap), {}};
        sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
        const unsigned char background[3] = {48, 48, 52}, tab[3] = {230, 230, 230}, ink[3] = {20, 20, 20};
        sheet.fill(0, 0, sheet.width, sheet.height, background);
        for (int i = 0; i < count; ++i)
        {
            // Cells fill row by row. In that example picture 6, counted from 0, lands in column 1
            // of row 1, at left 336 and top 224.
            const int left = Gap + (i % columns) * (cellWidth + Gap);
            const int top = Gap + (i / columns) * (TabHeight + cellHeight + Gap);
            sheet.fill(left, top, cellWidth, TabHeight, tab);
            sheet.text(left + 6, top + (TabHeight - 7 * TextScale) / 2, tabText(pictures[i]), ink);
            drawScaled(sheet, left, top + TabHeight, pixels[i], widths[i], heights[i], cellWidth, cellHeight);
        }
        tools::PngFile::write(path, sheet.width, sheet.height, sheet.rgba.data());
    }
    catch (const std::exception& failure)
    {
        // Read, decode and write failures all arrive here as exceptions and leave as a message;
        // error is not touched on success.
        error = failure.what();
        return false;
    }
    return true;
}

} // namespace atlas
