/*
 * Applies forces to Box2D bodies in two ways: to one body of an item found by handle, or to the
 * dynamic bodies around a point. The radial push first collects its targets through a world query
 * and then works out each force from distance and mass. Both ways wake the bodies they push and
 * return without effect on input they cannot use.
 */
#include "world/items/links/ApplyForcesUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/GameItem.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <box2d/box2d.h>

#include <cmath>

namespace zq
{

namespace
{

const uint16 DynamicCategory = 0x0002;
const int MaxPushed = 32;

// The bodies of dynamic fixtures within the radius, once per fixture.
class NearbyObjectsCallback : public b2QueryCallback
{
public:
    struct Entry
    {
        b2Body* body;
        float distance;
        // Unit vector from the centre to the body.
        Vec2 direction;
    };

    NearbyObjectsCallback(const Vec2& queryCentre, float radius)
        : centre(queryCentre), radiusSquared(radius * radius), count(0), entries{}
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        // Returning true skips this fixture and lets the query go on.
        if ((fixture->GetFilterData().categoryBits & DynamicCategory) == 0)
        {
            return true;
        }
        b2Body* body = fixture->GetBody();
        const Vec2 offset = {body->GetPosition().x - centre.x, body->GetPosition().y - centre.y};
        const float distanceSquared = offset.x * offset.x + offset.y * offset.y;
        // The query box also covers corners outside the circle, and Box2D matches fixture boxes
        // rather than body positions, so the real distance is tested here. A body exactly on the
        // radius is left out.
        if (distanceSquared >= radiusSquared)
        {
            return true;
        }
        const float distance = std::sqrt(distanceSquared);
        // A body right at the centre has no way out and is not pushed.
        const Vec2 direction =
            distance > Epsilon ? Vec2{offset.x / distance, offset.y / distance} : Vec2{0.0f, 0.0f};
        entries[count++] = {body, distance, direction};
        // Returning false ends the query when entry 32 has been written, which keeps count inside
        // the array.
        return count < MaxPushed;
    }

    Vec2 centre;
    float radiusSquared;
    int count;
    Entry entries[MaxPushed];
};

} // namespace

void ApplyForcesUtils::ForceToItem(Handle handle, int bodyIndex, const Vec2& force, const Vec2& point,
                                   const HandleManager& handles, const PhysicsObjectCollection& collection)
{
    const auto* item = static_cast<const GameItem*>(handles.Get(handle));
    if (item == nullptr || item->physicsObjectIndex < 0 || item->physicsObjectIndex >= collection.count)
    {
        return;
    }
    const PhysicsObject& object = collection.objects[item->physicsObjectIndex];
    // The index is checked before the body is read; static and kinematic bodies are turned away.
    if (bodyIndex < 0 || bodyIndex >= object.bodyCount ||
        object.bodies[bodyIndex]->GetType() != b2_dynamicBody)
    {
        return;
    }
    object.bodies[bodyIndex]->ApplyForce(b2Vec2(force.x, force.y), b2Vec2(point.x, point.y), true);
}

void ApplyForcesUtils::ForceToRadius(const Vec2& centre, float radius, float strength, const HandleManager&,
                                     const PhysicsObjectCollection&, b2World* world)
{
    if (world == nullptr || radius <= 0.0f)
    {
        return;
    }
    NearbyObjectsCallback nearby(centre, radius);
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    world->QueryAABB(&nearby, box);

    for (int i = 0; i < nearby.count; ++i)
    {
        const NearbyObjectsCallback::Entry& entry = nearby.entries[i];
        if (entry.body->GetType() != b2_dynamicBody)
        {
            continue;
        }
        const PhysicsObject* object = PhysicsObjectUtils::GetPhysicsObject(entry.body);
        // One heavy item made of several light bodies is pushed by the mass reported for the
        // object; a body without a physics object counts with its own mass.
        const float mass = object != nullptr ? PhysicsObjectUtils::GetMass(*object) : entry.body->GetMass();
        // The push fades linearly to zero at the radius and grows with the logarithm of the mass.
        // With radius 2, distance 0.5, strength 10 and mass 3 it is 0.75 * 10 * log2(4) = 15.
        const float push = (1.0f - entry.distance / radius) * strength * std::log2(1.0f + mass);
        entry.body->ApplyForceToCenter(b2Vec2(push * entry.direction.x, push * entry.direction.y), true);
    }
}

} // namespace zq
