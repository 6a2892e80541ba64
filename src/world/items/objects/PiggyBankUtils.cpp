/*
 * Builds the whole bank as one body with a fixed mass, and on a break adds loose pieces to the
 * same physics object. Break first turns the old body into a ghost, then places one large piece
 * and three shards at the object's position and pushes the shards according to the blow. Update
 * afterwards advances a timer in each broken bank's record until the burst is over.
 */
#include "world/items/objects/PiggyBankUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <iterator>

namespace zq
{

namespace
{

const ItemBodyUtils::Material Ceramic = {0.6f, 0.0f, 1.0f};
const float Mass = 1.0f;
const float Inertia = 0.001f;
// Impulse per step of the shard factor, and the factor's range.
const float ImpulsePerFactor = 9.0f;
const float MinShardFactor = 2.0f;
const float MaxExtraFactor = 2.0f;
// Not unit vectors: their lengths differ, so the shards get unequal pushes. With a factor of 2 the
// middle one gets the force (0.2, 4).
const b2Vec2 ShardDirections[] = {b2Vec2(-1.0f, 1.0f), b2Vec2(0.1f, 2.0f), b2Vec2(0.8f, 1.3f)};
const float BreakVolume = 0.5f;
// The burst after breaking lasts this long.
const float BurstTime = 0.2f;

// The piece starts upright at the object's position. With the Debris filter it collides with
// Static fixtures only, and the shared negative group keeps the pieces from colliding with each
// other. Returns null when no body could be made.
b2Body* AddPiece(PhysicsObject& object, b2World& world, const b2PolygonShape& shape)
{
    b2Body* piece =
        ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, ItemBodyUtils::ToB2(object.position), 0.0f);
    if (piece != nullptr)
    {
        ItemBodyUtils::AddFixture(*piece, shape, Ceramic, *CollisionFilters::Debris, 1);
    }
    return piece;
}

} // namespace

void PiggyBankUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    // Flips the horizontal offsets of both boxes for a mirrored bank.
    const float m = ItemBodyUtils::MirrorSign(object);
    const b2Filter filter = ItemBodyUtils::Pickable(*CollisionFilters::Dynamic);
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(0.9f * s, 0.6f * s, b2Vec2(-0.02f * m, 0.02f), 0.0f),
                              Ceramic, filter, 1);
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(0.6f * s, 0.1f * s, b2Vec2(0.02f * m, -0.09f), 0.0f),
                              Ceramic, filter, 1);
    // Has to follow the fixtures, because Box2D may recompute a body's mass whenever a fixture is
    // added.
    ItemBodyUtils::SetMass(*body, Mass, b2Vec2(0.0f, 0.0f), Inertia);
}

void PiggyBankUtils::Break(PiggyBank&, PhysicsObject& object, const Vec2& impulse, ActionQueue& queue)
{
    // Without the first body there is no world to put the pieces into, so nothing happens, not
    // even the sound.
    b2Body* whole = ItemBodyUtils::GetBody(object, 0);
    if (whole == nullptr)
    {
        return;
    }
    b2World& world = *whole->GetWorld();
    // The pose is no longer read back from the first body.
    object.flags = static_cast<uint8_t>(object.flags & ~PhysicsObject::FlagMoving);
    object.angle = 0.0f;
    // Done before the pieces are added to this object, so they keep their own Debris filter.
    PhysicsObjectUtils::SetNonCollidable(object);

    const float s = object.size;
    AddPiece(object, world, ItemBodyUtils::Box(0.5f * s, 0.2f * s));
    // Ranges from 2 to 4: an impulse of 9 gives 2 + 1 = 3, and from 18 upwards the factor stays at
    // 4.
    const float factor =
        MinShardFactor + std::clamp(Length(impulse) / ImpulsePerFactor, 0.0f, MaxExtraFactor);
    for (const b2Vec2& direction : ShardDirections)
    {
        // The shards have a fixed size, unlike the large piece, which scales with the object.
        b2Body* shard = AddPiece(
            object, world,
            ItemBodyUtils::Polygon({b2Vec2(0.0f, -0.075f), b2Vec2(0.1f, 0.075f), b2Vec2(-0.1f, 0.075f)}));
        if (shard != nullptr)
        {
            shard->ApplyForce(factor * direction, shard->GetPosition(), true);
        }
    }
    ItemActionUtils::QueueSound(queue, 0, object.position, AudioId::PiggyBankBreak1, BreakVolume);
}

void PiggyBankUtils::Update(float dt, PiggyBank* records, int count, PhysicsObjectCollection& collection)
{
    for (int i = 0; i < count; ++i)
    {
        PiggyBank& piggyBank = records[i];
        const PhysicsObject* object = ItemBodyUtils::GetObject(piggyBank.head, collection);
        // The timer stops at the first value above BurstTime, so it overshoots by less than or
        // equal to one dt and then stays put.
        if (object != nullptr && (object->stateFlags & PhysicsObject::StateBroken) != 0 &&
            piggyBank.timeSinceBreaking <= BurstTime)
        {
            piggyBank.timeSinceBreaking += dt;
        }
    }
}

} // namespace zq
