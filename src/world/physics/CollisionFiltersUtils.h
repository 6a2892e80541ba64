#pragma once

#include "world/physics/CollisionFilters.h"

namespace zq
{

// Set-up of the shared collision filters, done at every physics world creation.
class CollisionFiltersUtils
{
public:
    // Stores the filter values and points CollisionFilters at them; calling it again stores the same.
    static void Create();
};

} // namespace zq
