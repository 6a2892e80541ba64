/*
 * Builds a trapdoor whose leaves are hinged from the start but get the frame's body type, and
 * opens it by making them dynamic. The lever it may carry is a plain extra body without a hinge or
 * record. When a drag ends, that body is replaced by a real lever item at the same place, and the
 * two records are linked by handles in both directions. SetInitialState has to run before
 * CreatePhysics, which reads the flag to decide whether to add the extra body.
 */
#include "world/items/machines/TrapdoorUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/ItemType.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/TrapdoorLever.h"
#include "world/physics/CollisionFilters.h"
#include "world/physics/HingeUtils.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

namespace zq
{

namespace
{

// Indices into the object's bodies, in the order CreatePhysics makes them; the frame is 0.
const int LeftLeafBody = 1;
const int RightLeafBody = 2;
const int CarriedLeverBody = 3;
const ItemBodyUtils::Material Door = {0.5f, 0.3f, 50.0f};
const ItemBodyUtils::Material Selection = {0.2f, 0.0f, 0.0f};
const ItemBodyUtils::Material CarriedLever = {0.7f, 0.4f, 0.0f};
// How far an unlocked leaf swings down from closed.
const float LeafSwing = 0.6f * Pi;
// The hinges turn a little stiffly.
const float HingeFriction = 0.005f;
const float OpenVolume = 0.5f;

// Turns a point given relative to the unrotated item into world coordinates.
b2Vec2 AtItem(const PhysicsObject& object, const Vec2& local)
{
    const Vec2 offset = Rotate(object.angle, local);
    return b2Vec2(object.position.x + offset.x, object.position.y + offset.y);
}

} // namespace

void TrapdoorUtils::CreatePhysics(Trapdoor& trapdoor, PhysicsObject& object, b2World& world,
                                  PhysicsMode::Enum mode)
{
    const float s = object.size;
    // Half the length of one leaf.
    const float leaf = 0.3f * s;
    const b2BodyType type = ItemBodyUtils::SceneryBodyType(mode);
    b2Body* frame = ItemBodyUtils::CreateBody(object, world, type);
    // A leaf's origin is its outer end, next to its hinge. With a size of 1 the leaf is 0.3, so
    // the left one runs from -0.627 to -0.027, just inside the frame block that ends at -0.64, and
    // its hinge is at -0.625.
    b2Body* left =
        ItemBodyUtils::CreateBody(object, world, type, AtItem(object, {-2.09f * leaf, 0.0f}), object.angle);
    b2Body* right =
        ItemBodyUtils::CreateBody(object, world, type, AtItem(object, {2.09f * leaf, 0.0f}), object.angle);
    // Leaving here also keeps the carried lever from taking the index of a missing leaf.
    if (frame == nullptr || left == nullptr || right == nullptr)
    {
        return;
    }
    const b2Filter& filter = *CollisionFilters::Static;
    ItemBodyUtils::AddFixture(
        *frame, ItemBodyUtils::Box(0.16f * s, 0.12f * s, b2Vec2(-0.8f * s, 0.01f), 0.0f), Door, filter, 1);
    ItemBodyUtils::AddFixture(*frame, ItemBodyUtils::Box(0.16f * s, 0.12f * s, b2Vec2(0.8f * s, 0.01f), 0.0f),
                              Door, filter, 1);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*frame, ItemBodyUtils::Box(s, 0.2f * s), Selection,
                                  *CollisionFilters::Selection, 1);
    }
    ItemBodyUtils::AddFixture(*left, ItemBodyUtils::Box(leaf, 0.04f * s, b2Vec2(leaf, 0.0f), 0.0f), Door,
                              filter, 1);
    ItemBodyUtils::AddFixture(*right, ItemBodyUtils::Box(leaf, 0.04f * s, b2Vec2(-leaf, 0.0f), 0.0f), Door,
                              filter, 1);
    // The left leaf swings down on the left, the right one on the right.
    HingeUtils::CreateHinge(world, *frame, *left, AtItem(object, {-(2.0f * leaf + 0.025f), -0.03f}),
                            -LeafSwing, 0.0f, HingeFriction);
    HingeUtils::CreateHinge(world, *frame, *right, AtItem(object, {2.0f * leaf + 0.025f, -0.03f}), 0.0f,
                            LeafSwing, HingeFriction);

    if (trapdoor.carriesLever == 0)
    {
        return;
    }
    // Always upright and 0.5 to the left, whatever the trapdoor's angle. Its two boxes have the
    // sizes TrapdoorLeverUtils gives the base and the stick, so the swap later keeps the shape.
    b2Body* lever = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody,
                                              b2Vec2(object.position.x - 0.5f, object.position.y), 0.0f);
    if (lever != nullptr)
    {
        ItemBodyUtils::AddFixture(*lever, ItemBodyUtils::Box(0.08f, 0.04f), CarriedLever,
                                  *CollisionFilters::Dynamic, 0);
        ItemBodyUtils::AddFixture(*lever, ItemBodyUtils::Box(0.02f, 0.14f, b2Vec2(0.0f, 0.14f), 0.0f),
                                  CarriedLever, *CollisionFilters::Dynamic, 0);
    }
}

void TrapdoorUtils::SetInitialState(Trapdoor& trapdoor, bool withLever)
{
    trapdoor.carriesLever = withLever ? 1 : 0;
}

void TrapdoorUtils::ManipulationEnded(Trapdoor& trapdoor, PhysicsObject& object, WorldState& world)
{
    b2Body* carried = ItemBodyUtils::GetBody(object, CarriedLeverBody);
    if (trapdoor.carriesLever == 0 || carried == nullptr || world.physicsWorld == nullptr)
    {
        return;
    }
    // The handle and position are copied before the new item is added, since the trapdoor
    // reference may be stale after that.
    const Handle trapdoorHandle = trapdoor.head.handle;
    const Vec2 leverPosition = ItemBodyUtils::ToVec2(carried->GetPosition());
    // A full world keeps the lever on the trapdoor; the next drag tries again.
    auto* lever = reinterpret_cast<TrapdoorLever*>(
        WorldStateUtils::AddNewItem(world, ItemType::TrapdoorLever, leverPosition, 0.0f, false));
    if (lever == nullptr)
    {
        return;
    }
    const Handle leverHandle = lever->head.handle;
    // The carried body goes only once the new lever exists. It is the last body, so lowering the
    // count to its index removes it from the object.
    world.physicsWorld->DestroyBody(carried);
    object.bodies[CarriedLeverBody] = nullptr;
    object.bodyCount = CarriedLeverBody;
    // The new item needs bodies at once, as the level is still being edited.
    if (PhysicsObject* leverObject = ItemBodyUtils::GetObject(lever->head, world.physicsObjects))
    {
        PhysicsObjectUtils::CreatePhysics(*leverObject, *world.physicsWorld, world.handleManager,
                                          PhysicsMode::SetUp);
    }
    // Adding the lever may have moved the records.
    auto* placed = static_cast<Trapdoor*>(world.handleManager.Get(trapdoorHandle));
    lever = static_cast<TrapdoorLever*>(world.handleManager.Get(leverHandle));
    if (placed == nullptr || lever == nullptr)
    {
        return;
    }
    // From here on, CreatePhysics builds the trapdoor without the extra body.
    placed->carriesLever = 0;
    lever->trapdoor = trapdoorHandle;
    placed->lever = leverHandle;
}

// Box2D wakes a body when its type changes, so the leaves begin to fall without a push. The type
// must not be changed while the world is inside its step.
void TrapdoorUtils::Unlock(const Trapdoor& trapdoor, const PhysicsObject& object, ActionQueue& queue)
{
    for (int index : {LeftLeafBody, RightLeafBody})
    {
        if (b2Body* leaf = ItemBodyUtils::GetBody(object, index))
        {
            leaf->SetType(b2_dynamicBody);
        }
    }
    ItemActionUtils::QueueSound(queue, trapdoor.head.handle, object.position, AudioId::TrapdoorOpen,
                                OpenVolume);
}

} // namespace zq
