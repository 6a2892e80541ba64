/*
 * Builds the fixed body of a magnet and, once per step, pulls magnetic items towards a point in
 * front of its poles. Update places that point from the position, size and pole direction of the
 * record's object, then scans the whole collection for items close enough and in front. The
 * findings go into the record's active and nearest, which start afresh on each call, while the
 * animation frame carries over between steps.
 */
#include "world/items/links/MagnetUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

const ItemBodyUtils::Material Iron = {0.3f, 0.0f, 0.0f};
const float NoneNearby = 10000.0f;
// Squared distance of the pull zone's edge from the pull centre.
const float PullRangeSquared = 1.0f;
// cos 80 degrees: items more than 80 degrees off the pole direction are not pulled.
const float MinPoleAlignment = 0.17365f;
// A 0.1 kg item right at the pull centre would feel this much.
const float PullStrength = 300.0f;
const float ReferenceMass = 0.1f;
const int32_t FrameCount = 6;
const float FrameTime = 1.0f / 30.0f;

// The pole direction.
Vec2 PoleDirection(const PhysicsObject& magnet)
{
    // The sign turns the local x axis round before the rotation: an unturned magnet points to (1,
    // 0), its mirror image to (-1, 0).
    return Rotate(magnet.angle, {ItemBodyUtils::MirrorSign(magnet), 0.0f});
}

void Animate(float dt, Magnet& magnet)
{
    magnet.frameTimer -= dt;
    if (magnet.frameTimer <= 0.0f)
    {
        // The timer restarts at a full frame time, so one call moves on by one frame at most,
        // however large dt is; frame 5 wraps to 0.
        magnet.frame = (magnet.frame + 1) % FrameCount;
        magnet.frameTimer = FrameTime;
    }
}

} // namespace

void MagnetUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    const float m = ItemBodyUtils::MirrorSign(object);
    const b2Filter& filter = *CollisionFilters::Static;
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(0.85f * s, b2Vec2(-0.015f * m, 0.0f)), Iron,
                              filter, 1);
    // The pole tips.
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(0.02f, 0.044f, b2Vec2(0.8f * s * m, 0.43f * s), 0.0f),
                              Iron, filter, 1);
    ItemBodyUtils::AddFixture(
        *body, ItemBodyUtils::Box(0.02f, 0.044f, b2Vec2(0.8f * s * m, -0.45f * s), 0.0f), Iron, filter, 1);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(1.3f * s, b2Vec2(0.0f, 0.0f)), Iron,
                                  *CollisionFilters::Selection, 1);
    }
}

void MagnetUtils::Update(float dt, Magnet* records, int count, const HandleManager&,
                         PhysicsObjectCollection& collection, ActionQueue&)
{
    for (int i = 0; i < count; ++i)
    {
        Magnet& magnet = records[i];
        // Cleared before the object is looked up, so a record without an object reads as idle with
        // nothing nearby.
        magnet.active = 0;
        magnet.nearest = NoneNearby;
        const PhysicsObject* object = ItemBodyUtils::GetObject(magnet.head, collection);
        if (object == nullptr)
        {
            continue;
        }
        const Vec2 pole = PoleDirection(*object);
        const Vec2 centre = {object->position.x + object->size * pole.x,
                             object->position.y + object->size * pole.y};
        for (int k = 0; k < collection.count; ++k)
        {
            const PhysicsObject& item = collection.objects[k];
            if ((item.flags & PhysicsObject::FlagMagnetic) == 0)
            {
                continue;
            }
            const Vec2 d = {item.position.x - centre.x, item.position.y - centre.y};
            const float q = d.x * d.x + d.y * d.y;
            // The lower limit keeps the division below away from zero when an item sits on the
            // centre.
            if (q < Epsilon || q > PullRangeSquared)
            {
                continue;
            }
            const float distance = std::sqrt(q);
            const Vec2 u = {d.x / distance, d.y / distance};
            // Both vectors have length 1, so their dot product is the cosine of the angle between
            // them. An offset of (0.3, 0.4) with the pole at (1, 0) gives u = (0.6, 0.8) and a
            // cosine of 0.6, which passes.
            if (pole.x * u.x + pole.y * u.y < MinPoleAlignment)
            {
                continue;
            }
            b2Body* body = ItemBodyUtils::GetBody(item, 0);
            if (body != nullptr && body->GetType() == b2_dynamicBody)
            {
                // Scaling by mass gives light and heavy items the same acceleration at the same
                // distance. For 0.2 kg and q = 0.25 the pull is 2 * 300 * 0.75 = 450 before dt.
                const float pull = (body->GetMass() / ReferenceMass) * PullStrength * (1.0f - q);
                const Vec2 at = GameItemUtils::GetMagneticCenter(item);
                body->ApplyForce(b2Vec2(-pull * dt * u.x, -pull * dt * u.y), ItemBodyUtils::ToB2(at), true);
            }
            // Outside the body test: an item without a dynamic body gets no force but still counts
            // as found.
            magnet.active = 1;
            magnet.nearest = std::min(magnet.nearest, q);
        }
        if (magnet.active != 0)
        {
            Animate(dt, magnet);
        }
    }
}

} // namespace zq
