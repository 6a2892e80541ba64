#pragma once

#include "world/base/math/Vec2.h"
#include "world/items/GameItem.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <initializer_list>

namespace zq
{

// Body and fixture building shared by the item classes. Item shapes are given in body coordinates
// relative to the item's size; every body belongs to its item's physics object.
class ItemBodyUtils
{
public:
    // The smallest touch target in the world: small items get a picking shape of this size.
    static constexpr float MinSelectionRadius = 0.2f;
    // Collision groups with a meaning: sharp parts pop balloons, a dart's tip stabs, and a container's
    // interior sensor tells what lies inside.
    static constexpr int16 SharpGroup = -2;
    static constexpr int16 StabbingGroup = -8;
    static constexpr int16 InteriorGroup = -7;

    struct Material
    {
        float friction;
        float restitution;
        float density;
    };

    // At the object's pose; null, with nothing created, when the object has all its bodies.
    static b2Body* CreateBody(PhysicsObject& object, b2World& world, b2BodyType type);
    static b2Body* CreateBody(PhysicsObject& object, b2World& world, b2BodyType type, const b2Vec2& position,
                              float angle);
    // The tag is the touchable part, counted from 1 (0: none).
    static b2Fixture* AddFixture(b2Body& body, const b2Shape& shape, const Material& material,
                                 const b2Filter& filter, int tag);
    static b2Fixture* AddSensor(b2Body& body, const b2Shape& shape, const Material& material,
                                const b2Filter& filter, int tag);

    static b2PolygonShape Box(float halfWidth, float halfHeight);
    static b2PolygonShape Box(float halfWidth, float halfHeight, const b2Vec2& centre, float angle);
    static b2PolygonShape Polygon(std::initializer_list<b2Vec2> points);
    static b2CircleShape Circle(float radius, const b2Vec2& centre);

    // The filter with the Selection category added, so that picking finds the item's own shapes.
    static b2Filter Pickable(const b2Filter& filter);
    static b2Filter WithGroup(const b2Filter& filter, int16 group);
    static void SetMass(b2Body& body, float mass, const b2Vec2& centre, float inertia);
    // Dynamic while the player edits, so that overlaps make contacts; fixed while simulating.
    static b2BodyType SceneryBodyType(PhysicsMode::Enum mode);
    // +1, or -1 for a mirrored item.
    static float MirrorSign(const PhysicsObject& object);

    // Null when the object has no body of that index.
    static b2Body* GetBody(const PhysicsObject& object, int index);
    // Null when the item has no physics object in the collection.
    static PhysicsObject* GetObject(const GameItem& item, PhysicsObjectCollection& collection);
    static const PhysicsObject* GetObject(const GameItem& item, const PhysicsObjectCollection& collection);

    static Vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }
    static b2Vec2 ToB2(const Vec2& v) { return b2Vec2(v.x, v.y); }
};

} // namespace zq
