/*
 * Builds a bucket as one dynamic body whose floor and two walls are separate convex shapes, since
 * a Box2D polygon cannot be hollow. All heights scale with object.size around the body's origin.
 * Both modes share the shell and rim; set-up adds picking areas and a large stacking shape, while
 * simulation adds an interior sensor and a thin stacking shape near the rim.
 */
#include "world/items/objects/BucketUtils.h"

#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

namespace zq
{

namespace
{

const ItemBodyUtils::Material Tin = {0.7f, 0.4f, 70.0f};
const ItemBodyUtils::Material Rim = {0.7f, 0.0f, 70.0f};
const ItemBodyUtils::Material Picking = {0.7f, 0.4f, 0.0f};
// The wall's thickness and how far the sensor stays above the bottom, in metres.
const float Wall = 0.02f;
// Slightly more than Wall, so the sensor begins 0.004 above the floor's upper face.
const float SensorLift = 0.024f;
// Shapes of this group touch only each other, so that buckets stack without falling into each other.
const int16 StackingGroup = 10;

// With category and mask at 0 nothing matches by bits. Box2D looks at the group first, and an
// equal positive group always collides.
b2Filter StackingFilter()
{
    b2Filter filter;
    filter.categoryBits = 0;
    filter.maskBits = 0;
    filter.groupIndex = StackingGroup;
    return filter;
}

} // namespace

void BucketUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    const float bottom = -0.6923f * s;
    const float top = 0.6538f * s;
    const b2Filter& dynamic = *CollisionFilters::Dynamic;
    ItemBodyUtils::AddFixture(
        *body,
        ItemBodyUtils::Polygon({b2Vec2(0.5f * s, bottom), b2Vec2(0.5f * s, bottom + Wall),
                                b2Vec2(-0.5f * s, bottom + Wall), b2Vec2(-0.5f * s, bottom)}),
        Tin, dynamic, 1);
    // Each wall is a wedge, Wall wide at the floor and running to a point at the rim, which leans
    // outwards from 0.5 to 0.75 of the size.
    ItemBodyUtils::AddFixture(
        *body,
        ItemBodyUtils::Polygon(
            {b2Vec2(-0.5f * s, bottom), b2Vec2(-0.5f * s + Wall, bottom), b2Vec2(-0.75f * s, top)}),
        Tin, dynamic, 1);
    ItemBodyUtils::AddFixture(*body,
                              ItemBodyUtils::Polygon({b2Vec2(0.5f * s - Wall, bottom),
                                                      b2Vec2(0.5f * s, bottom), b2Vec2(0.75f * s, top)}),
                              Tin, dynamic, 1);
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(0.75f * s, 0.01f, b2Vec2(0.0f, top), 0.0f), Rim,
                              *CollisionFilters::Topping, 0);
    if (mode == PhysicsMode::SetUp)
    {
        // Starts well above the floor so that buckets can nest. At size 1 the shape spans -0.1145
        // to 0.7519, so an upper bucket sits 0.866 higher and its floor, at 0.174, is inside the
        // lower one, whose rim is at 0.654.
        const float inner = -0.1385f * s + SensorLift;
        ItemBodyUtils::AddFixture(
            *body,
            ItemBodyUtils::Polygon({b2Vec2(0.4f * s, inner), b2Vec2(0.7125f * s, 0.7519f * s),
                                    b2Vec2(-0.7125f * s, 0.7519f * s), b2Vec2(-0.4f * s, inner)}),
            Tin, StackingFilter(), 1);
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, 0.7692f * s), Picking,
                                  *CollisionFilters::Selection, 1);
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(0.9f * s, b2Vec2(0.0f, 0.75f * s)), Picking,
                                  *CollisionFilters::Selection, 1);
    }
    else
    {
        const float inner = bottom + SensorLift;
        // Ends at 0.4577 of the size, below the rim at 0.6538, so something that only lies across
        // the opening does not reach it.
        ItemBodyUtils::AddSensor(
            *body,
            ItemBodyUtils::Polygon({b2Vec2(0.4f * s, inner), b2Vec2(0.6f * s, 0.4577f * s),
                                    b2Vec2(-0.6f * s, 0.4577f * s), b2Vec2(-0.4f * s, inner)}),
            Tin, ItemBodyUtils::WithGroup(dynamic, ItemBodyUtils::InteriorGroup), 1);
        ItemBodyUtils::AddFixture(*body,
                                  ItemBodyUtils::Box(0.75f * s, 0.05f * s, b2Vec2(0.0f, 0.7192f * s), 0.0f),
                                  Tin, StackingFilter(), 1);
    }
    // Comes after the fixtures, whose densities would otherwise decide the mass. The centre lies
    // below the origin, which helps the bucket stay upright.
    ItemBodyUtils::SetMass(*body, 0.5f, b2Vec2(0.0f, -0.2077f * s), 0.02f);
}

} // namespace zq
