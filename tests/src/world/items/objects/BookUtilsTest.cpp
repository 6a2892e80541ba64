/*
 * Builds books of different variants and checks the size of the resulting box, then checks how a
 * new book gets its variant. The build tests add the item without bodies, write the variant into
 * its record and only then call CreatePhysics, since the size is read from the record at that
 * moment.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/objects/Book.h"
#include "world/items/objects/BookUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// The half sizes are those of the cover; picking tells whether the mode adds a second, wider
// fixture.
struct BookCase
{
    int32_t variant;
    PhysicsMode::Enum mode;
    float halfWidth;
    float halfHeight;
    bool picking;
};

class BookBuild : public testing::TestWithParam<BookCase>
{
};

TEST_P(BookBuild, SizeFollowsTheVariant)
{
    const BookCase& c = GetParam();
    PhysicsTestWorld test(c.mode);
    PhysicsObject& object = test.ObjectOf(test.AddWithoutBodies(ItemType::Book, {1.0f, 1.0f}));
    auto& book = *RecordsOf<Book>(test, ItemType::Book);
    book.variant = c.variant;
    BookUtils::CreatePhysics(book, object, test.Physics(), c.mode);

    ASSERT_EQ(object.bodyCount, 1);
    // Box2D puts a new fixture at the head of the list, so the first one found is the last one
    // made. In set-up mode that is the picking shape, with the cover behind it.
    const b2Fixture* last = object.bodies[0]->GetFixtureList();
    const b2Fixture* cover = c.picking ? last->GetNext() : last;
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->GetNext(), nullptr);
    const auto* shape = static_cast<const b2PolygonShape*>(cover->GetShape());
    // Vertex 2 of a Box2D box is its upper right corner, so its coordinates are the half sizes.
    EXPECT_NEAR(shape->m_vertices[2].x, c.halfWidth, 1e-5f);
    EXPECT_NEAR(shape->m_vertices[2].y, c.halfHeight, 1e-5f);
    EXPECT_FLOAT_EQ(cover->GetDensity(), 25.0f);
    if (c.picking)
    {
        EXPECT_EQ(last->GetFilterData().categoryBits, 0x0010);
        EXPECT_NEAR(static_cast<const b2PolygonShape*>(last->GetShape())->m_vertices[2].x, 0.2f, 1e-6f);
    }
}

// Variant 7 lies outside the 0 to 3 that a handle gives and must still build a cover.
INSTANTIATE_TEST_SUITE_P(Variants, BookBuild,
                         testing::Values(BookCase{0, PhysicsMode::SetUp, 0.025975f, 0.170834f, true},
                                         BookCase{0, PhysicsMode::Simulation, 0.025975f, 0.170834f, false},
                                         BookCase{2, PhysicsMode::Simulation, 0.017982f, 0.139191f, false},
                                         BookCase{7, PhysicsMode::Simulation, 0.019980f, 0.153437f, false}));

TEST(BookUtils, VariantFollowsTheItemsSlot)
{
    PhysicsTestWorld test;
    for (int i = 0; i < 6; ++i)
    {
        test.AddWithoutBodies(ItemType::Book, {1.0f, 1.0f});
    }
    const auto* books = RecordsOf<Book>(test, ItemType::Book);
    for (int i = 0; i < 6; ++i)
    {
        // The low two bits of the handle pick the variant, so a handle ending in binary 110 gives
        // 2.
        EXPECT_EQ(books[i].variant, static_cast<int32_t>(books[i].head.handle & 3));
    }
    EXPECT_NE(books[0].variant, books[1].variant);
}

} // namespace
} // namespace zq
