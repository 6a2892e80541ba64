/*
 * Defines the shared filter pointers, which hold null until CollisionFiltersUtils::Create points
 * them at its storage; code that dereferences them to build fixtures must therefore run after it.
 */
#include "world/physics/CollisionFilters.h"

namespace zq
{

const b2Filter* CollisionFilters::Static = nullptr;
const b2Filter* CollisionFilters::Dynamic = nullptr;
const b2Filter* CollisionFilters::Rope = nullptr;
const b2Filter* CollisionFilters::Debris = nullptr;
const b2Filter* CollisionFilters::Selection = nullptr;
const b2Filter* CollisionFilters::PipeFilling = nullptr;
const b2Filter* CollisionFilters::Topping = nullptr;
const b2Filter* CollisionFilters::ReturnAreaBound = nullptr;
const b2Filter* CollisionFilters::NonCollidable = nullptr;

} // namespace zq
