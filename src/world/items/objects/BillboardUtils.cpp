/*
 * Gives a billboard one square body sized by object.size, whose single fixture has the Selection
 * filter; the body type follows the mode, and without a body nothing is added.
 */
#include "world/items/objects/BillboardUtils.h"

#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

namespace zq
{

void BillboardUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    if (body == nullptr)
    {
        return;
    }
    const ItemBodyUtils::Material material = {0.2f, 0.0f, 0.0f};
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(object.size, object.size), material,
                              *CollisionFilters::Selection, 1);
}

} // namespace zq
