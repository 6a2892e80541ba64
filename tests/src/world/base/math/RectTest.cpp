/*
 * Tests rectangle helpers with y pointing up. The fields are given in the order top, bottom, left,
 * right, so {4, 2, 1, 3} is 2 wide and 2 high around (2, 3).
 */
#include "world/base/math/Rect.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(Rect, CenterUsesTheExtentsFromLeftAndBottom)
{
    EXPECT_FLOAT_EQ((Rect{4.0f, 2.0f, 1.0f, 3.0f}.Center().x), 2.0f);
    EXPECT_FLOAT_EQ((Rect{4.0f, 2.0f, 1.0f, 3.0f}.Center().y), 3.0f);
    // Top and bottom exchanged: the extent still goes up from the bottom field.
    EXPECT_FLOAT_EQ((Rect{2.0f, 4.0f, 1.0f, 3.0f}.Center().y), 5.0f);
}

TEST(Rect, ScaleKeepsTheCentre)
{
    Rect r = {4.0f, 2.0f, 1.0f, 3.0f};
    // Both extents grow from 2 to 4, so each edge moves out by 1 from the centre.
    Scale(r, 2.0f);
    EXPECT_FLOAT_EQ(r.top, 5.0f);
    EXPECT_FLOAT_EQ(r.bottom, 1.0f);
    EXPECT_FLOAT_EQ(r.left, 0.0f);
    EXPECT_FLOAT_EQ(r.right, 4.0f);
}

TEST(Rect, TranslateAndPlaceAtCentre)
{
    Rect r = {4.0f, 2.0f, 1.0f, 3.0f};
    Translate(r, Vec2{1.0f, -2.0f});
    EXPECT_FLOAT_EQ(r.top, 2.0f);
    EXPECT_FLOAT_EQ(r.bottom, 0.0f);
    EXPECT_FLOAT_EQ(r.left, 2.0f);
    EXPECT_FLOAT_EQ(r.right, 4.0f);

    // The old contents are replaced: width 4 and height 2 around (1, 1) give x from -1 to 3 and y
    // from 0 to 2.
    RectAtCenter(r, Vec2{1.0f, 1.0f}, 4.0f, 2.0f);
    EXPECT_FLOAT_EQ(r.top, 2.0f);
    EXPECT_FLOAT_EQ(r.bottom, 0.0f);
    EXPECT_FLOAT_EQ(r.left, -1.0f);
    EXPECT_FLOAT_EQ(r.right, 3.0f);
}

TEST(Rect, OverlapIsTheIntersectionWithArea)
{
    Rect out;
    // The result takes the lower top, the higher bottom, the larger left and the smaller right.
    EXPECT_TRUE(AreOverlapping(Rect{4.0f, 0.0f, 0.0f, 4.0f}, Rect{6.0f, 2.0f, 3.0f, 8.0f}, out));
    EXPECT_FLOAT_EQ(out.top, 4.0f);
    EXPECT_FLOAT_EQ(out.bottom, 2.0f);
    EXPECT_FLOAT_EQ(out.left, 3.0f);
    EXPECT_FLOAT_EQ(out.right, 4.0f);
    // Touching edges share no area.
    EXPECT_FALSE(AreOverlapping(Rect{4.0f, 0.0f, 0.0f, 4.0f}, Rect{4.0f, 0.0f, 4.0f, 8.0f}, out));
}

} // namespace
} // namespace zq
