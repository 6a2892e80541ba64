/*
 * Tests game::Anchor, a pair of a vertical and a horizontal rule for placing something at a point.
 * fromString changes the pair word by word, and offsetRect applies it to a rectangle. The tables
 * run each case on fresh values, so their order does not matter.
 */
#include "game/Anchor.h"

#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

using game::Anchor;

TEST(Anchor, WordsSetOneFieldAndKeepTheOther)
{
    struct Case
    {
        const char* word;
        Anchor expected;
    };
    const Case cases[] = {
        {"TOP", {Anchor::TOP, Anchor::RIGHT}},
        {"VCENTER", {Anchor::VCENTER, Anchor::RIGHT}},
        {"BOTTOM", {Anchor::BOTTOM, Anchor::RIGHT}},
        {"BASELINE", {Anchor::BASELINE, Anchor::RIGHT}},
        {"VPIVOT", {Anchor::VPIVOT, Anchor::RIGHT}},
        {"LEFT", {Anchor::BASELINE, Anchor::LEFT}},
        {"HCENTER", {Anchor::BASELINE, Anchor::HCENTER}},
        {"RIGHT", {Anchor::BASELINE, Anchor::RIGHT}},
        {"HPIVOT", {Anchor::BASELINE, Anchor::HPIVOT}},
        {"", {Anchor::BASELINE, Anchor::RIGHT}},
        {nullptr, {Anchor::BASELINE, Anchor::RIGHT}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word ? c.word : "null");
        // BASELINE and RIGHT are the starting values, so the rows for those two words can only
        // show that the other field is kept. An empty or null word changes neither.
        Anchor anchor = {Anchor::BASELINE, Anchor::RIGHT};
        anchor.fromString(c.word);
        EXPECT_EQ(anchor.vertical, c.expected.vertical);
        EXPECT_EQ(anchor.horizontal, c.expected.horizontal);
    }
}

TEST(Anchor, OtherWordsAreRefused)
{
    // Words must match exactly: case counts, a trailing space is not trimmed, and CENTER needs its
    // H or V.
    for (const char* word : {"top", "Left", "CENTER", "TOP "})
    {
        Anchor anchor = {Anchor::TOP, Anchor::LEFT};
        EXPECT_EQ(test::errorOf<lang::Exception>([&] { anchor.fromString(word); }),
                  std::string("Invalid anchor: ") + word);
    }
}

TEST(Anchor, OffsetRectMovesAsTheAnchorMovesASprite)
{
    struct Case
    {
        Anchor anchor;
        gr::Rect expected;
    };
    // A 20 x 40 rectangle with the pivot (3, 4).
    const Case cases[] = {
        {{Anchor::VCENTER, Anchor::HCENTER}, gr::Rect(0, 0, 20, 40)},
        {{Anchor::TOP, Anchor::LEFT}, gr::Rect(10, 20, 30, 60)},
        {{Anchor::BOTTOM, Anchor::RIGHT}, gr::Rect(-10, -20, 10, 20)},
        {{Anchor::BASELINE, Anchor::HPIVOT}, gr::Rect(7, 16, 27, 56)},
        {{Anchor::VPIVOT, Anchor::HPIVOT}, gr::Rect(7, 16, 27, 56)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.anchor.vertical << "," << c.anchor.horizontal);
        EXPECT_EQ(c.anchor.offsetRect(gr::Rect(10, 20, 30, 60), 3, 4), c.expected);
    }
    // Odd sizes halve downwards, negative ones too.
    const Anchor centre = {Anchor::VCENTER, Anchor::HCENTER};
    // Half of 7 is 3, and half of -3 is -2, so the top goes from 0 to 2. Rounding toward zero
    // would give 1.
    EXPECT_EQ(centre.offsetRect(gr::Rect(0, 0, 7, -3), 0, 0), gr::Rect(-3, 2, 4, -1));
}

TEST(Anchor, OffsetLeavesItsIntegers)
{
    const Anchor anchor = {Anchor::BOTTOM, Anchor::RIGHT};
    int x = 5;
    int y = 6;
    // This anchor moves a rectangle by its full size, so the unchanged values do not come from a
    // shift of zero.
    anchor.offset(x, y, 10, 20, 3);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

} // namespace
