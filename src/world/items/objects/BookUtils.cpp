/*
 * Picks one of four book sizes from the item's handle and builds a dynamic box body to match.
 * SetInitialState must have stored the variant before CreatePhysics reads it.
 */
#include "world/items/objects/BookUtils.h"

#include "world/base/Field.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

namespace zq
{

namespace
{

struct BookSize
{
    // Pixels of the book's picture.
    float width;
    float height;
};

const BookSize BookSizes[] = {{26.0f, 108.0f}, {20.0f, 102.0f}, {18.0f, 88.0f}, {20.0f, 97.0f}};
const int VariantMask = 3;
// The cover's shape lies a little inside the picture.
const float WidthFactor = 0.6f;
const float HeightFactor = 0.95f;

} // namespace

void BookUtils::SetInitialState(Book& book)
{
    // Keeps the lowest two bits, so handles 4, 5, 6 and 7 give variants 0, 1, 2 and 3.
    book.variant = static_cast<int32_t>(book.head.handle & VariantMask);
}

void BookUtils::CreatePhysics(const Book& book, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    // A variant from a damaged level still names one of the four sizes.
    const BookSize& size = BookSizes[book.variant & VariantMask];
    // Variant 0 is 26 by 108 pixels, which gives half extents of 7.8 and 51.3 pixels before the
    // conversion to metres.
    const float halfWidth = 0.5f * size.width * Field::MetresPerPixel * WidthFactor;
    const float halfHeight = 0.5f * size.height * Field::MetresPerPixel * HeightFactor;
    const ItemBodyUtils::Material paper = {0.6f, 0.0f, 25.0f};
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(halfWidth, halfHeight), paper,
                              ItemBodyUtils::Pickable(*CollisionFilters::Dynamic), 1);
    const float minimum = ItemBodyUtils::MinSelectionRadius;
    // One side that is too small is enough to add the square picking area, so a tall, thin book
    // gets it too.
    if (mode == PhysicsMode::SetUp && (halfWidth < minimum || halfHeight < minimum))
    {
        const ItemBodyUtils::Material picking = {0.2f, 0.0f, 0.0f};
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(minimum, minimum), picking,
                                  *CollisionFilters::Selection, 1);
    }
}

} // namespace zq
