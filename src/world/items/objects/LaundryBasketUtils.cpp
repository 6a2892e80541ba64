/*
 * Builds the basket's single dynamic body from an open shell of thin fixtures: a bottom plate, two
 * slanted walls and a plate across the rim that ordinary items pass through. The mode then decides
 * one last fixture: a picking shape during set-up, otherwise a sensor filling the inside. Outline
 * measures scale with object.size, while the wall and plate thicknesses stay fixed.
 */
#include "world/items/objects/LaundryBasketUtils.h"

#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

namespace zq
{

namespace
{

const float Wall = 0.018f;
const float PlateHalfHeight = 0.009f;

const ItemBodyUtils::Material Wicker = {0.7f, 0.4f, 50.0f};

} // namespace

void LaundryBasketUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    const float bottom = -0.42384f * s;
    const float top = 0.40029f * s;
    const b2Filter& dynamic = *CollisionFilters::Dynamic;
    ItemBodyUtils::AddFixture(*body,
                              ItemBodyUtils::Box(0.75f * s, PlateHalfHeight, b2Vec2(0.0f, bottom), 0.0f),
                              Wicker, dynamic, 0);
    // The side factor mirrors one wall into the other. At size 1 the outer face leans from x =
    // 0.75 at the bottom to 0.95 at the rim.
    for (const float side : {-1.0f, 1.0f})
    {
        ItemBodyUtils::AddFixture(
            *body,
            ItemBodyUtils::Polygon({b2Vec2(side * 0.75f * s, bottom),
                                    b2Vec2(side * (0.75f * s - Wall), bottom),
                                    b2Vec2(side * (0.95f * s - Wall), top), b2Vec2(side * 0.95f * s, top)}),
            Wicker, dynamic, 0);
    }
    // The Topping filter's mask holds only its own category, so Dynamic items drop through this
    // plate while the plates of other containers meet it.
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(0.95f * s, PlateHalfHeight, b2Vec2(0.0f, top), 0.0f),
                              Wicker, *CollisionFilters::Topping, 0);
    if (mode == PhysicsMode::SetUp)
    {
        const ItemBodyUtils::Material picking = {0.7f, 0.4f, 0.0f};
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, 0.47093f * s), picking,
                                  *CollisionFilters::Selection, 1);
    }
    else
    {
        // bottom is negative, so adding Wall lifts the sensor's floor above the bottom plate. At
        // size 1 the sensor reaches from about -0.406 to 0.300, below the rim at 0.400, so
        // touching the rim plate alone does not count as being inside.
        const float inner = Wall + bottom;
        ItemBodyUtils::AddSensor(
            *body,
            ItemBodyUtils::Polygon({b2Vec2(0.675f * s, inner), b2Vec2(0.8075f * s, 0.30022f * s),
                                    b2Vec2(-0.8075f * s, 0.30022f * s), b2Vec2(-0.675f * s, inner)}),
            Wicker, ItemBodyUtils::WithGroup(dynamic, ItemBodyUtils::InteriorGroup), 0);
    }
}

} // namespace zq
