/*
 * Builds the fixed bodies of the straight and the bent pipe from the same layers: thin walls,
 * cores that fill the tube between them and, in set-up mode, extra shapes for picking and for the
 * pipe-filling filter. The straight pipe is made of boxes scaled by the object's size; the bent
 * one uses polygons given in artwork pixels, which ArtworkPolygon turns into metres. Neither pipe
 * has a wall across its two ends.
 */
#include "world/items/links/PipeUtils.h"

#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/b2_body.h>

#include <initializer_list>

namespace zq
{

namespace
{

const ItemBodyUtils::Material Wall = {0.2f, 0.0f, 0.0f};
// The cores fill the tube; they meet only other cores, so balls pass through them.
const ItemBodyUtils::Material Core = {0.7f, 0.4f, 50.0f};
const ItemBodyUtils::Material Selection = {0.2f, 0.0f, 0.0f};
// The tube's half inner height against the straight pipe's half length, as in the artwork.
const float InnerHeightRatio = 46.0f / 195.0f;
const float WallHalfThickness = 0.005f;
// The bent pipe's artwork is 107 pixels across its size.
const float BendArtworkExtent = 107.0f;

struct ArtworkPoint
{
    float x;
    float y;
};

// A polygon of the bent pipe's artwork, in metres.
b2PolygonShape ArtworkPolygon(std::initializer_list<ArtworkPoint> points, float metresPerPixel)
{
    // Sized to Box2D's largest vertex count. The list is not checked against it, so it must not be
    // longer; the ones here have four points.
    b2Vec2 vertices[b2_maxPolygonVertices];
    int count = 0;
    for (const ArtworkPoint& point : points)
    {
        vertices[count++] = b2Vec2(point.x * metresPerPixel, point.y * metresPerPixel);
    }
    b2PolygonShape polygon;
    // Set builds the convex hull of the points, so a dent in an outline would be filled; a shape
    // that bends has to be split into convex pieces.
    polygon.Set(vertices, count);
    return polygon;
}

} // namespace

void PipeUtils::CreatePhysicsStraight(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    const float r = s * InnerHeightRatio;
    // Length and spacing follow the size while the thickness stays fixed: a size of 0.195 puts the
    // walls at y = 0.046 and -0.046.
    for (const float wallY : {r, -r})
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, WallHalfThickness, b2Vec2(0.0f, wallY), 0.0f),
                                  Wall, *CollisionFilters::Static, 1);
    }
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, r), Core, *CollisionFilters::Topping, 0);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, r), Selection, *CollisionFilters::PipeFilling,
                                  1);
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, 1.3f * r), Selection,
                                  *CollisionFilters::Selection, 1);
    }
}

void PipeUtils::CreatePhysics90(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    // The artwork's width covers twice the size: with s = 0.107 a pixel is 0.002 m, and x = -50
    // lands at -0.1 m.
    const float k = 2.0f * s / BendArtworkExtent;
    // The first two walls form the inside of the bend, the other three the outside. They leave one
    // opening at x = -50 between y = -44 and 0, and one at y = 50 between x = 2 and 46.
    const b2PolygonShape walls[] = {
        ArtworkPolygon({{-50.0f, 0.0f}, {-17.0f, 14.0f}, {-19.5f, 17.5f}, {-50.0f, 3.0f}}, k),
        ArtworkPolygon({{-1.0f, 50.0f}, {-19.5f, 17.0f}, {-16.5f, 14.1f}, {2.0f, 50.0f}}, k),
        ArtworkPolygon({{36.5f, 1.0f}, {49.0f, 50.0f}, {46.0f, 50.0f}, {33.5f, 3.5f}}, k),
        ArtworkPolygon({{1.0f, -36.5f}, {36.5f, 0.0f}, {34.0f, 2.0f}, {-1.5f, -34.0f}}, k),
        ArtworkPolygon({{-50.0f, -47.0f}, {-0.5f, -37.5f}, {-2.5f, -33.5f}, {-50.0f, -44.0f}}, k),
    };
    for (const b2PolygonShape& wall : walls)
    {
        ItemBodyUtils::AddFixture(*body, wall, Wall, *CollisionFilters::Static, 1);
    }
    // Each arm has its own core, as one polygon round the bend would not be convex; the two touch
    // at the inner corner (-16.5, 14.1).
    const b2PolygonShape cores[] = {
        ArtworkPolygon({{-50.0f, -44.0f}, {-2.5f, -33.5f}, {-16.5f, 14.1f}, {-50.0f, 0.0f}}, k),
        ArtworkPolygon({{34.0f, 2.0f}, {46.0f, 50.0f}, {2.0f, 50.0f}, {-16.5f, 14.1f}}, k),
    };
    for (const b2PolygonShape& core : cores)
    {
        ItemBodyUtils::AddFixture(*body, core, Core, *CollisionFilters::Topping, 0);
    }
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, s), Selection, *CollisionFilters::Selection,
                                  1);
        // One circle towards each opening, placed in fixed metres and not scaled by the size.
        for (const b2Vec2& centre : {b2Vec2(-0.09f, -0.06f), b2Vec2(0.06f, 0.09f)})
        {
            ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(0.07f, centre), Selection,
                                      *CollisionFilters::PipeFilling, 1);
        }
    }
}

} // namespace zq
