/*
 * Builds the static shell of a level from box-shaped bodies and offers two floor shapes.
 * GetTypeForBackgroundIndex maps a background to a floor type, and CreatePhysics reads the type
 * held in the record to place either one slab or two slabs with a gap, then the ceiling and side
 * walls. AddWall creates each box and hands its body to the physics object, so bodies are added in
 * call order.
 */
#include "world/items/bodies/WorldBoundUtils.h"

#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/box2d.h>

namespace zq
{

namespace
{

const int BoundTypeForBackground[] = {0, 0, 0, 1};

void AddWall(PhysicsObject& object, b2World& world, const b2Vec2& centre, const b2Vec2& halfExtents)
{
    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    bodyDef.position = centre;
    b2Body* body = world.CreateBody(&bodyDef);

    b2PolygonShape box;
    box.SetAsBox(halfExtents.x, halfExtents.y);
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &box;
    fixtureDef.friction = 0.2f;
    fixtureDef.restitution = 0.0f;
    fixtureDef.density = 0.0f;
    fixtureDef.filter = *CollisionFilters::Static;
    body->CreateFixture(&fixtureDef);
    PhysicsObjectUtils::AddBody(object, body);
}

} // namespace

int WorldBoundUtils::GetTypeForBackgroundIndex(int backgroundIndex)
{
    const int count = static_cast<int>(sizeof(BoundTypeForBackground) / sizeof(BoundTypeForBackground[0]));
    return backgroundIndex >= 0 && backgroundIndex < count ? BoundTypeForBackground[backgroundIndex] : 0;
}

// The scene is 3.41 m wide; the gap of type 1 runs from x = 1.27875 to 2.13125.
void WorldBoundUtils::CreatePhysics(const WorldBound& record, PhysicsObject& object, b2World& world,
                                    PhysicsMode::Enum)
{
    if (record.type == 1)
    {
        // Edges are centre plus or minus half extent: -0.360625 + 1.639375 puts the gap's left
        // edge at 1.27875, and 3.770625 - 1.639375 its right edge at 2.13125. The floor's top is
        // at -0.5 + 0.5 = 0.
        AddWall(object, world, b2Vec2(-0.360625f, -0.5f), b2Vec2(1.639375f, 0.5f));
        AddWall(object, world, b2Vec2(3.770625f, -0.5f), b2Vec2(1.639375f, 0.5f));
    }
    else
    {
        AddWall(object, world, b2Vec2(1.705f, -0.5f), b2Vec2(2.705f, 0.5f));
    }
    AddWall(object, world, b2Vec2(1.705f, 30.5f), b2Vec2(1.705f, 0.5f));
    AddWall(object, world, b2Vec2(3.91f, 15.0f), b2Vec2(0.5f, 15.0f));
    AddWall(object, world, b2Vec2(-0.5f, 15.0f), b2Vec2(0.5f, 15.0f));
}

} // namespace zq
