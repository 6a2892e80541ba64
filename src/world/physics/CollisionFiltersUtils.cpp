/*
 * Fills one static table with the category, mask and group of each filter, then publishes the
 * entries through the CollisionFilters pointers. The table lives as long as the program, so the
 * pointers stay valid and a repeated call keeps the same addresses.
 */
#include "world/physics/CollisionFiltersUtils.h"

#include <cstdint>

namespace zq
{

namespace
{

enum Filter
{
    StaticFilter,
    DynamicFilter,
    RopeFilter,
    DebrisFilter,
    SelectionFilter,
    PipeFillingFilter,
    ToppingFilter,
    ReturnAreaBoundFilter,
    NonCollidableFilter,
    // Must stay last, as it sizes the storage.
    FilterCount
};

b2Filter storage[FilterCount];

// In Box2D two fixtures collide when each one's mask contains the other's category. An equal
// nonzero group overrides this: positive always collides, negative never does.
void Store(Filter filter, uint16_t category, uint16_t mask, int16_t group)
{
    storage[filter].categoryBits = category;
    storage[filter].maskBits = mask;
    storage[filter].groupIndex = group;
}

} // namespace

void CollisionFiltersUtils::Create()
{
    Store(StaticFilter, 0x0001, 0xFFFF, 0);
    // 0x0103 includes Static (0x0001) and Dynamic itself (0x0002), but not Rope, Debris or
    // Topping, so moving items pass through those.
    Store(DynamicFilter, 0x0002, 0x0103, 0);
    Store(RopeFilter, 0x0004, 0x0101, -1);
    Store(DebrisFilter, 0x0008, 0x0001, -6);
    Store(SelectionFilter, 0x0010, 0x0000, 0);
    Store(PipeFillingFilter, 0x0040, 0x0141, 0);
    Store(ToppingFilter, 0x0080, 0x0080, 0);
    Store(ReturnAreaBoundFilter, 0x0100, 0x0100, 0);
    // Box2D's filter defaults to colliding with everything, so this one is cleared explicitly.
    Store(NonCollidableFilter, 0x0000, 0x0000, 0);

    CollisionFilters::Static = &storage[StaticFilter];
    CollisionFilters::Dynamic = &storage[DynamicFilter];
    CollisionFilters::Rope = &storage[RopeFilter];
    CollisionFilters::Debris = &storage[DebrisFilter];
    CollisionFilters::Selection = &storage[SelectionFilter];
    CollisionFilters::PipeFilling = &storage[PipeFillingFilter];
    CollisionFilters::Topping = &storage[ToppingFilter];
    CollisionFilters::ReturnAreaBound = &storage[ReturnAreaBoundFilter];
    CollisionFilters::NonCollidable = &storage[NonCollidableFilter];
}

} // namespace zq
