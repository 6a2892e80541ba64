/*
 * Turns item geometry, materials and filters into Box2D bodies and fixtures for the item classes.
 * CreateBody makes a body and registers it with its physics object, the shape helpers return
 * shapes by value, and AddFixture or AddSensor attaches them through one shared function. Box2D
 * clones a shape when a fixture is created, so a temporary shape may be passed straight in. The
 * lookups at the end turn stored indices into pointers and answer null for an index out of range.
 */
#include "world/items/bodies/ItemBodyUtils.h"

#include "world/items/bodies/PhysicsObjectUtils.h"

#include <box2d/b2_world.h>

#include <iterator>

namespace zq
{

namespace
{

// Must equal the constant of the same name in PhysicsObjectUtils.cpp, or shapes built here and
// there would be picked by different bits.
const uint16 SelectionCategory = 0x0010;

// The tag is stored as a plain integer in the fixture's user data, where
// PhysicsObjectUtils::GetFixtureTag reads it back; it is never a pointer.
b2Fixture* CreateFixture(b2Body& body, const b2Shape& shape, const ItemBodyUtils::Material& material,
                         const b2Filter& filter, int tag, bool sensor)
{
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = material.friction;
    def.restitution = material.restitution;
    def.density = material.density;
    def.filter = filter;
    def.isSensor = sensor;
    def.userData.pointer = static_cast<uintptr_t>(tag);
    return body.CreateFixture(&def);
}

} // namespace

b2Body* ItemBodyUtils::CreateBody(PhysicsObject& object, b2World& world, b2BodyType type)
{
    return CreateBody(object, world, type, ToB2(object.position), object.angle);
}

b2Body* ItemBodyUtils::CreateBody(PhysicsObject& object, b2World& world, b2BodyType type,
                                  const b2Vec2& position, float angle)
{
    // Checked before the body exists, because AddBody destroys a body it has no room for and the
    // return below would then hand out a dangling pointer.
    if (object.bodyCount >= PhysicsObject::MaxBodies)
    {
        return nullptr;
    }
    b2BodyDef def;
    def.type = type;
    def.position = position;
    def.angle = angle;
    b2Body* body = world.CreateBody(&def);
    PhysicsObjectUtils::AddBody(object, body);
    return body;
}

b2Fixture* ItemBodyUtils::AddFixture(b2Body& body, const b2Shape& shape, const Material& material,
                                     const b2Filter& filter, int tag)
{
    return CreateFixture(body, shape, material, filter, tag, false);
}

b2Fixture* ItemBodyUtils::AddSensor(b2Body& body, const b2Shape& shape, const Material& material,
                                    const b2Filter& filter, int tag)
{
    return CreateFixture(body, shape, material, filter, tag, true);
}

b2PolygonShape ItemBodyUtils::Box(float halfWidth, float halfHeight)
{
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    return box;
}

b2PolygonShape ItemBodyUtils::Box(float halfWidth, float halfHeight, const b2Vec2& centre, float angle)
{
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight, centre, angle);
    return box;
}

// Box2D builds the convex hull of the points, so their order is free but a concave outline loses
// its dents. At least three points are needed, and no more than b2_maxPolygonVertices.
b2PolygonShape ItemBodyUtils::Polygon(std::initializer_list<b2Vec2> points)
{
    b2PolygonShape polygon;
    polygon.Set(std::data(points), static_cast<int32>(points.size()));
    return polygon;
}

b2CircleShape ItemBodyUtils::Circle(float radius, const b2Vec2& centre)
{
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = centre;
    return circle;
}

// Only the category grows: 0x0002 becomes 0x0012, while mask and group stay as given.
b2Filter ItemBodyUtils::Pickable(const b2Filter& filter)
{
    b2Filter pickable = filter;
    pickable.categoryBits |= SelectionCategory;
    return pickable;
}

b2Filter ItemBodyUtils::WithGroup(const b2Filter& filter, int16 group)
{
    b2Filter grouped = filter;
    grouped.groupIndex = group;
    return grouped;
}

// Call this after the fixtures are added, since each fixture with a density makes Box2D recompute
// the mass. The inertia is about the body's origin, not the centre: with mass 2 and centre (0,
// 0.1), Box2D subtracts 2 * 0.01 = 0.02 from it, and the rest must stay positive. Bodies that are
// not dynamic ignore the call.
void ItemBodyUtils::SetMass(b2Body& body, float mass, const b2Vec2& centre, float inertia)
{
    b2MassData data;
    data.mass = mass;
    data.center = centre;
    data.I = inertia;
    body.SetMassData(&data);
}

// Box2D makes no contacts between two static bodies, so static scenery would not report overlaps
// with other scenery.
b2BodyType ItemBodyUtils::SceneryBodyType(PhysicsMode::Enum mode)
{
    return mode == PhysicsMode::SetUp ? b2_dynamicBody : b2_staticBody;
}

float ItemBodyUtils::MirrorSign(const PhysicsObject& object)
{
    return object.mirrorX >= 0.0f ? 1.0f : -1.0f;
}

b2Body* ItemBodyUtils::GetBody(const PhysicsObject& object, int index)
{
    return index >= 0 && index < object.bodyCount ? object.bodies[index] : nullptr;
}

PhysicsObject* ItemBodyUtils::GetObject(const GameItem& item, PhysicsObjectCollection& collection)
{
    const int index = item.physicsObjectIndex;
    return index >= 0 && index < collection.count ? &collection.objects[index] : nullptr;
}

const PhysicsObject* ItemBodyUtils::GetObject(const GameItem& item, const PhysicsObjectCollection& collection)
{
    const int index = item.physicsObjectIndex;
    return index >= 0 && index < collection.count ? &collection.objects[index] : nullptr;
}

} // namespace zq
