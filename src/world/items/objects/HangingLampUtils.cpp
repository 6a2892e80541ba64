/*
 * Builds the hanging lamp as one dynamic body. Box2D polygons must be convex, so the open shade is
 * pieced together from four thin, tilted boxes below a triangular crown. Set-up mode adds a box
 * for picking the lamp, and the other case adds a sensor that fills the hollow.
 */
#include "world/items/objects/HangingLampUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

namespace zq
{

namespace
{

// Half the thickness of a shade wall; it does not grow with the lamp.
const float ShadeThickness = 0.01f;

} // namespace

void HangingLampUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    const b2Filter& dynamic = *CollisionFilters::Dynamic;
    const ItemBodyUtils::Material crown = {0.7f, 0.4f, 100.0f};
    const ItemBodyUtils::Material shade = {0.7f, 0.4f, 5.0f};
    ItemBodyUtils::AddFixture(*body,
                              ItemBodyUtils::Polygon({b2Vec2(0.0f, 0.75f * s), b2Vec2(-0.35f * s, 0.15f * s),
                                                      b2Vec2(0.35f * s, 0.15f * s)}),
                              crown, dynamic, 1);
    // Tilted by 20 degrees, the left wall runs from about (-0.30, 0.21) down to (-0.50, -0.36) in
    // units of the size. The lower left wall starts near (-0.48, -0.33), so the two overlap and
    // leave no gap. The right side mirrors this; a change to one angle or centre needs its
    // neighbours adjusted.
    ItemBodyUtils::AddFixture(
        *body,
        ItemBodyUtils::Box(ShadeThickness, 0.3f * s, b2Vec2(-0.4f * s, -0.075f * s), -20.0f * DegToRad),
        shade, dynamic, 1);
    ItemBodyUtils::AddFixture(
        *body, ItemBodyUtils::Box(ShadeThickness, 0.3f * s, b2Vec2(0.4f * s, -0.075f * s), 20.0f * DegToRad),
        shade, dynamic, 1);
    ItemBodyUtils::AddFixture(
        *body,
        ItemBodyUtils::Box(ShadeThickness, 0.2775f * s, b2Vec2(-0.72f * s, -0.4725f * s), -60.0f * DegToRad),
        shade, dynamic, 1);
    ItemBodyUtils::AddFixture(
        *body,
        ItemBodyUtils::Box(ShadeThickness, 0.2775f * s, b2Vec2(0.72f * s, -0.4725f * s), 60.0f * DegToRad),
        shade, dynamic, 1);
    const ItemBodyUtils::Material rim = {0.4f, 0.6f, 70.0f};
    // The rim spans the whole mouth of the shade. With the Dynamic filter of the walls, such a bar
    // would close the opening.
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, 0.01f, b2Vec2(0.0f, 0.04f - 0.75f * s), 0.0f), rim,
                              *CollisionFilters::Topping, 0);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, 0.75f * s), shade,
                                  *CollisionFilters::Selection, 1);
    }
    else
    {
        const ItemBodyUtils::Material hollow = {0.7f, 0.4f, 0.0f};
        // The trapezoid stays inside the walls and below the crown, so touching it means being
        // within the shade. As a sensor it pushes nothing.
        ItemBodyUtils::AddSensor(
            *body,
            ItemBodyUtils::Polygon({b2Vec2(0.6f * s, -0.6f * s), b2Vec2(0.25f * s, 0.1125f * s),
                                    b2Vec2(-0.25f * s, 0.1125f * s), b2Vec2(-0.6f * s, -0.6f * s)}),
            hollow, ItemBodyUtils::WithGroup(dynamic, ItemBodyUtils::InteriorGroup), 1);
    }
}

} // namespace zq
