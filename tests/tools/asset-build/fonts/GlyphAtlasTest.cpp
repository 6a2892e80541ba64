/*
 * Packs equal cells into an atlas and checks their places, the image's size and the refusal of a
 * cell wider than the largest image.
 */
#include "asset-build/fonts/GlyphAtlas.h"

#include "../BuildErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

using assetbuild::GlyphAtlas;
using assetbuildtest::buildErrorOf;

TEST(GlyphAtlas, FillsRowsInOrderWithAGapOnTheNarrowestSquareEnoughWidth)
{
    const GlyphAtlas atlas(std::vector<GlyphAtlas::Cell>(20, {15, 10}));
    // A width of 32 would hold two cells a row and need 10 * 11 - 1 = 109 pixels of height.
    EXPECT_EQ(atlas.width(), 64);
    EXPECT_LE(atlas.height(), atlas.width());
    const std::vector<GlyphAtlas::Cell>& cells = atlas.cells();
    // Four cells of 15 with a pixel between them fit a row of 64.
    EXPECT_EQ(cells[1].x, 16);
    EXPECT_EQ(cells[3].x, 48);
    EXPECT_EQ(cells[4].x, 0);
    EXPECT_EQ(cells[4].y, 11);
    // The last row has no gap below it.
    EXPECT_EQ(atlas.height(), 5 * 11 - 1);
}

TEST(GlyphAtlas, RefusesCellsThatFitNoImage)
{
    EXPECT_EQ(buildErrorOf(
                  [] {
                      GlyphAtlas(std::vector<GlyphAtlas::Cell>{{5000, 10}});
                  }),
              "the glyphs do not fit on a 4096 pixel image");
}

} // namespace
