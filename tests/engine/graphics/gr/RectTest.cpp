#include "gr/Rect.h"

#include <gtest/gtest.h>

#include <ostream>

namespace gr
{

void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.left() << ", " << r.top() << ", " << r.right() << ", " << r.bottom() << ")";
}

} // namespace gr

namespace
{

using gr::Rect;

TEST(Rect, ConstructsFromSizeOrEdges)
{
    EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
    EXPECT_EQ(Rect(30, 20), Rect(0, 0, 30, 20));
    const Rect r(1, 2, 11, 22);
    EXPECT_EQ(r.width(), 10);
    EXPECT_EQ(r.height(), 20);
    Rect edited;
    edited.setLeft(1);
    edited.setTop(2);
    edited.setRight(11);
    edited.setBottom(22);
    EXPECT_EQ(edited, r);
    EXPECT_NE(edited, Rect(1, 2, 11, 23));
}

struct CombineCase
{
    Rect a;
    Rect b;
    Rect intersection;
    Rect unionRect;
};

class RectCombine : public testing::TestWithParam<CombineCase>
{
};

TEST_P(RectCombine, IntersectsAndUnitesWithoutNormalising)
{
    const CombineCase& c = GetParam();
    EXPECT_EQ(c.a & c.b, c.intersection);
    EXPECT_EQ(c.a | c.b, c.unionRect);
    Rect inPlace = c.a;
    inPlace &= c.b;
    EXPECT_EQ(inPlace, c.intersection);
    inPlace = c.a;
    inPlace |= c.b;
    EXPECT_EQ(inPlace, c.unionRect);
}

INSTANTIATE_TEST_SUITE_P(
    Rect, RectCombine,
    testing::Values(
        // Disjoint rectangles intersect to an inverted one.
        CombineCase{Rect(0, 0, 10, 10), Rect(20, 20, 30, 30), Rect(20, 20, 10, 10), Rect(0, 0, 30, 30)},
        CombineCase{Rect(0, 0, 10, 10), Rect(5, -5, 15, 5), Rect(5, 0, 10, 5), Rect(0, -5, 15, 10)},
        // The empty rectangle at the origin is not skipped by the union.
        CombineCase{Rect(10, 10, 20, 20), Rect(), Rect(10, 10, 0, 0), Rect(0, 0, 20, 20)}));

TEST(Rect, DifferenceMovesCrossedEdges)
{
    // A rectangle strictly inside moves every edge and inverts the result.
    EXPECT_EQ(Rect(0, 0, 100, 100).difference(Rect(40, 40, 60, 60)), Rect(60, 60, 40, 40));
    // Cutting off the right part keeps the left part.
    EXPECT_EQ(Rect(0, 0, 100, 100).difference(Rect(50, -10, 150, 110)), Rect(0, 0, 50, 100));
    // Cutting off the top part keeps the bottom part.
    EXPECT_EQ(Rect(0, 0, 100, 100).difference(Rect(-10, -10, 110, 30)), Rect(0, 30, 100, 100));
    EXPECT_EQ(Rect(0, 0, 10, 10).difference(Rect(20, 20, 30, 30)), Rect(0, 0, 10, 10));
}

TEST(Rect, OverlapsOnlyBeyondTouchingEdges)
{
    EXPECT_FALSE(Rect(0, 0, 10, 10).isOverlapping(Rect(10, 0, 20, 10)));
    EXPECT_FALSE(Rect(0, 0, 10, 10).isOverlapping(Rect(0, 10, 10, 20)));
    EXPECT_TRUE(Rect(0, 0, 10, 10).isOverlapping(Rect(9, 9, 20, 20)));
    EXPECT_TRUE(Rect(9, 9, 20, 20).isOverlapping(Rect(0, 0, 10, 10)));
}

} // namespace
