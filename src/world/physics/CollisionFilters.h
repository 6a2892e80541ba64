#pragma once

#include <box2d/b2_fixture.h>

namespace zq
{

// The shared collision filters; item code copies the pointed-to values into its fixture definitions.
// The pointers are null until CollisionFiltersUtils::Create has run.
struct CollisionFilters
{
    // Fixed parts: world bounds, pipes, pulleys, the boxing glove's frame.
    static const b2Filter* Static;
    // Ordinary moving items.
    static const b2Filter* Dynamic;
    // Rope and zip-line segments, which never collide with each other.
    static const b2Filter* Rope;
    // Pieces of a broken item.
    static const b2Filter* Debris;
    // Picking shapes: found by point queries, colliding with nothing.
    static const b2Filter* Selection;
    static const b2Filter* PipeFilling;
    // Thin plates across the openings of containers.
    static const b2Filter* Topping;
    static const b2Filter* ReturnAreaBound;
    static const b2Filter* NonCollidable;
};

} // namespace zq
