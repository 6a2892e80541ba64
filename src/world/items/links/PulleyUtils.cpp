/*
 * Builds the pulley's fixed body with a single disc whose filter is widened so that it can be
 * picked and meets ropes.
 */
#include "world/items/links/PulleyUtils.h"

#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/b2_body.h>

namespace zq
{

namespace
{

const ItemBodyUtils::Material Wheel = {0.4f, 0.5f, 5.0f};
const uint16 RopeCategory = 0x0004;

} // namespace

void PulleyUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    if (body == nullptr)
    {
        return;
    }
    // Picked by the editing queries, and the rope links run over it.
    b2Filter filter = ItemBodyUtils::Pickable(*CollisionFilters::Static);
    // The filter is a copy, so other users of the static filter are unaffected. Unless a group
    // index decides, Box2D needs both masks to agree, so the rope filter must accept the disc as
    // well.
    filter.maskBits |= RopeCategory;
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(object.size, b2Vec2(0.0f, 0.0f)), Wheel, filter,
                              1);
}

} // namespace zq
