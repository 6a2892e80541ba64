#pragma once

#include "world/GameState.h"
#include "world/base/math/Vec2.h"
#include "world/physics/PhysicsObject.h"

#include <cstdint>

namespace zq
{

// Finds the item under a finger: of the picking shapes that contain the point, a movable item wins
// over a fixed one, then the item whose picked body lies nearest.
class IntersectionQueries
{
public:
    struct Result
    {
        PhysicsObject* physicsObject;
        int32_t bodyIndex;
        // The fixture's touchable part counted from 0; -1 for none.
        int32_t part;
        Vec2 bodyPosition;
        // Collection index of a slingshot whose pouch lies under the point, -1 none.
        int32_t slingshotIndex;
    };

    // Each returns true with the result filled, and leaves the result untouched otherwise.
    static bool GetNearestIntersectingObject(Result& result, const Vec2& point, const GameState& state);
    static bool GetNearestIntersectingObjectMinusBillboards(Result& result, const Vec2& point,
                                                            const GameState& state);
    static bool GetNearestIntersectingEditableObject(Result& result, const Vec2& point,
                                                     const GameState& state);
    // Only fixtures whose category meets the mask.
    static bool GetNearestIntersectingObjectWithFilter(Result& result, const Vec2& point,
                                                       const GameState& state, int mask);
};

} // namespace zq
