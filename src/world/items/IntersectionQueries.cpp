/*
 * Turns a point in the world into the one item picked there. Each public query passes its own
 * settings to Query, which hands Box2D a small box around the point and a callback; Box2D reports
 * fixtures near the box one by one and the callback keeps the best so far. The order of the
 * reports is Box2D's own, so the choice rests on comparing each candidate with the running best
 * held in the callback. The result is written only once a pick exists.
 */
#include "world/items/IntersectionQueries.h"

#include "world/items/ItemType.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

namespace zq
{

namespace
{

const int PickingMask = 0x0010;
// Half the side of the search box, which is thus 0.08 metres wide. The box only gathers
// candidates: a shape must still contain the point itself, so a larger box would find no more
// items.
const float QueryHalfSize = 0.04f;
const int SlingshotPouchTag = 2;

bool IsFixed(const PhysicsObject& object)
{
    return (object.flags & PhysicsObject::FlagFixed) != 0;
}

// Keeps the best picking shape that contains the point.
class NearestIntersectionCallback : public b2QueryCallback
{
public:
    NearestIntersectionCallback(const b2Vec2& point, bool editableOnly, bool includeBillboards, int mask)
        : point(point), editableOnly(editableOnly), includeBillboards(includeBillboards), mask(mask)
    {
    }

    // Returns true on every path, because false would make Box2D end the query before the
    // remaining fixtures are compared.
    bool ReportFixture(b2Fixture* fixture) override
    {
        if ((fixture->GetFilterData().categoryBits & mask) == 0)
        {
            return true;
        }
        b2Body* body = fixture->GetBody();
        PhysicsObject* object = PhysicsObjectUtils::GetPhysicsObject(body);
        const int tag = PhysicsObjectUtils::GetFixtureTag(fixture);
        if (object == nullptr || !IsPickable(*object, *fixture, tag))
        {
            return true;
        }
        const bool pouch =
            object->type == ItemType::Slingshot && !IsFixed(*object) && tag == SlingshotPouchTag;
        // Noted before the comparison, so an item that wins over the pouch is still returned
        // together with the slingshot's index.
        if (pouch)
        {
            slingshot = object;
        }
        const float distance = b2DistanceSquared(point, body->GetPosition());
        if (IsBetter(*object, distance, pouch))
        {
            bestObject = object;
            bestBody = body;
            // Tags count the touchable parts from 1: tag 2 gives part 1, and tag 0 gives -1 for no
            // part.
            bestPart = tag - 1;
            bestDistance = distance;
        }
        return true;
    }

    const b2Vec2 point;
    const bool editableOnly;
    const bool includeBillboards;
    const int mask;
    PhysicsObject* bestObject = nullptr;
    b2Body* bestBody = nullptr;
    int bestPart = -1;
    float bestDistance = 1000000.0f;
    PhysicsObject* slingshot = nullptr;

private:
    bool IsPickable(const PhysicsObject& object, const b2Fixture& fixture, int tag) const
    {
        if (editableOnly && IsFixed(object))
        {
            return false;
        }
        // A tag beyond the parts the object describes names no part that may be picked.
        if (tag >= 1 && (tag > PhysicsObject::MaxParts ||
                         (object.permissions[tag - 1] & PhysicsObject::PermissionSelectable) == 0))
        {
            return false;
        }
        if (!includeBillboards && object.type == ItemType::Billboard)
        {
            return false;
        }
        // The query matches bounding boxes only, so the exact shape is tested here. Edge and chain
        // shapes contain no point in Box2D and are therefore never picked.
        return fixture.TestPoint(point);
    }

    // A movable item wins over a fixed one, then the nearer body; the pouch of a slingshot does not
    // take the place of a movable item, which may be the one lying in it.
    bool IsBetter(const PhysicsObject& candidate, float distance, bool pouch) const
    {
        if (bestObject == nullptr)
        {
            return true;
        }
        const bool bestFixed = IsFixed(*bestObject);
        if (pouch && !bestFixed)
        {
            return false;
        }
        const bool fixed = IsFixed(candidate);
        // Distance counts only between two items of the same kind: a movable item 0.3 metres away
        // beats a fixed one at 0.1.
        if (fixed != bestFixed)
        {
            return bestFixed;
        }
        // Squared distances sort like plain ones. On a tie the earlier report stays, so of two
        // overlapping fixtures of one body the first reported gives the part.
        return distance < bestDistance;
    }
};

bool Query(IntersectionQueries::Result& result, const Vec2& point, const GameState& state, bool editableOnly,
           bool includeBillboards, int mask)
{
    b2World* world = state.world.physicsWorld;
    if (world == nullptr)
    {
        return false;
    }
    NearestIntersectionCallback callback(b2Vec2(point.x, point.y), editableOnly, includeBillboards, mask);
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - QueryHalfSize, point.y - QueryHalfSize);
    box.upperBound = b2Vec2(point.x + QueryHalfSize, point.y + QueryHalfSize);
    world->QueryAABB(&callback, box);
    if (callback.bestObject == nullptr)
    {
        return false;
    }
    result.physicsObject = callback.bestObject;
    result.bodyIndex = PhysicsObjectUtils::GetBodyIndex(*callback.bestObject, callback.bestBody);
    result.part = callback.bestPart;
    result.bodyPosition = {callback.bestBody->GetPosition().x, callback.bestBody->GetPosition().y};
    result.slingshotIndex = callback.slingshot != nullptr ? callback.slingshot->index : -1;
    return true;
}

} // namespace

bool IntersectionQueries::GetNearestIntersectingObject(Result& result, const Vec2& point,
                                                       const GameState& state)
{
    return Query(result, point, state, false, true, PickingMask);
}

bool IntersectionQueries::GetNearestIntersectingObjectMinusBillboards(Result& result, const Vec2& point,
                                                                      const GameState& state)
{
    return Query(result, point, state, false, false, PickingMask);
}

// Billboards can be found here too, provided they are not fixed.
bool IntersectionQueries::GetNearestIntersectingEditableObject(Result& result, const Vec2& point,
                                                               const GameState& state)
{
    return Query(result, point, state, true, true, PickingMask);
}

// Leaves billboards out but accepts fixed items. The caller's mask replaces the picking category,
// and a mask of 0 finds nothing.
bool IntersectionQueries::GetNearestIntersectingObjectWithFilter(Result& result, const Vec2& point,
                                                                 const GameState& state, int mask)
{
    return Query(result, point, state, false, false, mask);
}

} // namespace zq
