/*
 * Builds one wing-shaped body for a plane and, on each update, turns its motion into glide forces.
 * Update reads the angle and velocity left by the last physics step, scales the effect by how
 * level the plane lies, then adds push, lift and a torque against the spin. Box2D clears applied
 * forces after a step by default, so the glide lasts only while Update keeps being called.
 * Mirroring changes the outline, the push direction and the nose, but not the angle.
 */
#include "world/items/machines/PaperPlaneUtils.h"

#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace zq
{

namespace
{

const ItemBodyUtils::Material Paper = {0.8f, 0.0f, 0.5f};
const ItemBodyUtils::Material Selection = {0.2f, 0.0f, 0.0f};
// A plane flying backwards or upside down keeps only this share of the effect.
const float BackwardsShare = 0.2f;
const float PushFactor = 5.0f;
const float LiftFactor = 10.0f;
const float ForwardLiftFactor = 2.0f;

} // namespace

void PaperPlaneUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    // The mirrored corners are listed in reverse order, so both outlines run counter-clockwise.
    const b2PolygonShape wing =
        object.mirrorX >= 0.0f
            ? ItemBodyUtils::Polygon({b2Vec2(s, 0.0f), b2Vec2(-s, 0.405f * s), b2Vec2(-0.72f * s, -0.45f * s),
                                      b2Vec2(s, -0.135f * s)})
            : ItemBodyUtils::Polygon({b2Vec2(-s, -0.135f * s), b2Vec2(0.72f * s, -0.45f * s),
                                      b2Vec2(s, 0.405f * s), b2Vec2(-s, 0.0f)});
    ItemBodyUtils::AddFixture(*body, wing, Paper, *CollisionFilters::Dynamic, 1);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(s, 0.3f * s), Selection,
                                  *CollisionFilters::Selection, 1);
    }
}

void PaperPlaneUtils::Update(float dt, GameItem* records, int count, HandleManager&,
                             PhysicsObjectCollection& collection, ActionQueue&)
{
    for (int i = 0; i < count; ++i)
    {
        const PhysicsObject* object = ItemBodyUtils::GetObject(records[i], collection);
        b2Body* body = object != nullptr ? ItemBodyUtils::GetBody(*object, 0) : nullptr;
        if (body == nullptr || body->GetType() != b2_dynamicBody)
        {
            continue;
        }
        float c = std::cos(body->GetAngle());
        if (c < 0.0f)
        {
            // The cosine is 1 when level and -1 when upside down; -1 becomes 0.2 here, so the
            // effect weakens without changing direction.
            c = -BackwardsShare * c;
        }
        const b2Vec2 v = body->GetLinearVelocity();
        // Multiplying by fabs squares the speed but keeps its sign: a level plane falling at 2 m/s
        // gives -4, hence a forward push of 20 and a lift of 40, both times dt. Climbing reverses
        // both terms.
        const float fall = c * v.y * std::fabs(v.y);
        const b2Vec2 force(-PushFactor * fall * dt * ItemBodyUtils::MirrorSign(*object),
                           (-LiftFactor * fall + ForwardLiftFactor * v.x * v.x) * dt);
        body->ApplyForceToCenter(force, true);
        body->ApplyTorque(-dt * body->GetAngularVelocity(), true);
    }
}

Vec2 PaperPlaneUtils::GetMagneticCenter(const PhysicsObject& object)
{
    const Vec2 nose = Rotate(object.angle, {object.size * object.mirrorX, 0.0f});
    return {object.position.x + nose.x, object.position.y + nose.y};
}

} // namespace zq
