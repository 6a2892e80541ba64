/*
 * Assembles a skateboard from one board body, made of a flat deck and two raised ends, and two
 * wheels joined to it. The positions along the board and the tilts of the ends are multiplied by
 * the mirror sign, so a single description serves both facings. The wheel joints are stored in the
 * skateboard, and nothing here drives them.
 */
#include "world/items/machines/SkateboardUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/machines/WheelUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/b2_body.h>

namespace zq
{

namespace
{

// Fixed in metres, while the wheels' positions along the board scale with the item's size.
const float WheelDrop = 0.08f;
// Free-rolling, and the board and its wheels may touch.
const WheelUtils::Wheel Wheel = {0.04f, {0.2f, 0.0f, 40.0f}, 0.3f, 15.0f, 0.8f, 0.0f, true};
const float DeckHalfThickness = 0.014f;
// The editing queries find the board and its wheels by their own shapes.
const int PartTag = 1;

const ItemBodyUtils::Material Board = {0.6f, 0.0f, 40.0f};
const ItemBodyUtils::Material Picking = {0.2f, 0.0f, 0.0f};

} // namespace

void SkateboardUtils::CreatePhysics(Skateboard& skateboard, PhysicsObject& object, b2World& world,
                                    PhysicsMode::Enum mode)
{
    const float s = object.size;
    const float m = ItemBodyUtils::MirrorSign(object);
    b2Body* board = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (board == nullptr)
    {
        return;
    }
    // One filter is shared by the board's solid parts and the wheels, so they collide and are
    // picked alike.
    const b2Filter filter = ItemBodyUtils::Pickable(*CollisionFilters::Dynamic);
    ItemBodyUtils::AddFixture(
        *board, ItemBodyUtils::Box(0.67f * s, DeckHalfThickness, b2Vec2(-0.02f * m, 0.0f), 0.0f), Board,
        filter, PartTag);
    // The tail tilts by about 33 degrees and the nose below by about 21, with opposite signs so
    // that both outer ends point up. Mirroring negates the offset and the angle together; changing
    // only one would turn an end downwards.
    ItemBodyUtils::AddFixture(
        *board,
        ItemBodyUtils::Box(0.15f * s, DeckHalfThickness, b2Vec2(-0.81f * s * m, 0.025f), -(Pi / 5.5f) * m),
        Board, filter, PartTag);
    ItemBodyUtils::AddFixture(
        *board,
        ItemBodyUtils::Box(0.19f * s, DeckHalfThickness, b2Vec2(0.78f * s * m, 0.025f), (Pi / 8.5f) * m),
        Board, filter, PartTag);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*board, ItemBodyUtils::Box(s, 0.28f * s, b2Vec2(0.0f, -0.02f), 0.0f),
                                  Picking, *CollisionFilters::Selection, PartTag);
    }
    // Rear means the left side of an unmirrored board and the right side of a mirrored one.
    skateboard.rearWheelJoint = WheelUtils::AddWheel(
        object, world, *board, b2Vec2(-0.52f * s * m, -WheelDrop), Wheel, filter, PartTag);
    skateboard.frontWheelJoint = WheelUtils::AddWheel(
        object, world, *board, b2Vec2(0.56f * s * m, -WheelDrop), Wheel, filter, PartTag);
}

} // namespace zq
