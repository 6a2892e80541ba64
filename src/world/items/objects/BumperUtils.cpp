/*
 * Makes a round bumper that kicks items away and then rests briefly. HandleCollision does the
 * kick: it queues a sound and a push and starts the recovery, during which further hits are
 * ignored. Update counts the recovery down and, for a ready bumper, looks through its Box2D
 * contacts so that an item still leaning on it is kicked again. The state field ties the two
 * together, so one bumper gives at most one kick per recovery.
 */
#include "world/items/objects/BumperUtils.h"

#include "world/items/ItemActionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>

#include <cmath>

namespace zq
{

namespace
{

const int32_t StateReady = 0;
const int32_t StateRecovering = 1;
const float RecoveryTime = 0.18f;
// Heavier items get a harder kick, growing with the log of their mass.
const float KickStrength = 300.0f;

// Kicks what rests against the bumper, which the contact listener does not report again.
void KickTouchingItems(Bumper& bumper, const PhysicsObject& object, ActionQueue& queue)
{
    b2Body* body = ItemBodyUtils::GetBody(object, 0);
    if (body == nullptr)
    {
        return;
    }
    // HandleCollision sets the state to recovering, which ends the loop after one kick. If it
    // finds no body for the other item the state stays ready, and the next contact is tried.
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr && bumper.state == StateReady;
         edge = edge->next)
    {
        b2Contact* contact = edge->contact;
        // Contacts exist as soon as bounding boxes overlap, and sensor contacts carry no manifold
        // points, so in both cases points[0] below would hold nothing usable.
        if (!contact->IsTouching() || contact->GetFixtureA()->IsSensor() ||
            contact->GetFixtureB()->IsSensor())
        {
            continue;
        }
        const PhysicsObject* other = PhysicsObjectUtils::GetPhysicsObject(edge->other);
        if (other == nullptr)
        {
            continue;
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // The manifold's normal points from fixture A to fixture B; the kick goes away from the bumper.
        const float away = contact->GetFixtureA()->GetBody() == body ? 1.0f : -1.0f;
        // The other item may have several bodies; the index makes the push act on the one that
        // touches.
        BumperUtils::HandleCollision(
            bumper, object, *other, PhysicsObjectUtils::GetBodyIndex(*other, edge->other),
            ItemBodyUtils::ToVec2(manifold.points[0]), ItemBodyUtils::ToVec2(away * manifold.normal), queue);
    }
}

} // namespace

void BumperUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode));
    if (body == nullptr)
    {
        return;
    }
    // Easier to pick up than to hit.
    const float radius = (mode == PhysicsMode::SetUp ? 1.1f : 0.95f) * object.size;
    const ItemBodyUtils::Material rubber = {0.2f, 0.4f, 50.0f};
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(radius, b2Vec2(0.0f, 0.0f)), rubber,
                              ItemBodyUtils::Pickable(*CollisionFilters::Dynamic), 1);
}

void BumperUtils::Update(float dt, Bumper* records, int count, const PhysicsObjectCollection& collection,
                         ActionQueue& queue)
{
    for (int i = 0; i < count; ++i)
    {
        Bumper& bumper = records[i];
        // A bumper that becomes ready here is checked for contacts only at the next update. With
        // steps of 0.1 the cooldown goes from 0.18 to 0.08 to -0.02, so the third update can kick.
        if (bumper.state == StateRecovering)
        {
            bumper.cooldown -= dt;
            if (bumper.cooldown <= 0.0f)
            {
                bumper.state = StateReady;
                bumper.cooldown = 0.0f;
            }
            continue;
        }
        const PhysicsObject* object = ItemBodyUtils::GetObject(bumper.head, collection);
        if (object != nullptr)
        {
            KickTouchingItems(bumper, *object, queue);
        }
    }
}

// The normal must point away from the bumper, as the push follows it. The contact point is
// ignored; the push is placed at the other body's position.
void BumperUtils::HandleCollision(Bumper& bumper, const PhysicsObject& bumperObject,
                                  const PhysicsObject& other, int otherBodyIndex, const Vec2&,
                                  const Vec2& normal, ActionQueue& queue)
{
    const b2Body* otherBody = ItemBodyUtils::GetBody(other, otherBodyIndex);
    if (bumper.state == StateRecovering || otherBody == nullptr)
    {
        return;
    }
    // State and cooldown change at once, while sound and push only go into the queue, so a second
    // hit before the queue is handled is already ignored.
    bumper.cooldown = RecoveryTime;
    bumper.state = StateRecovering;
    ItemActionUtils::QueueSound(queue, 0, bumperObject.position, AudioId::BumperImpact, 1.0f);
    // Mass 1 gives 300, mass 3 gives 600 and mass 7 gives 900; adding 1 keeps the log at 0 for a
    // massless item.
    const float kick = KickStrength * std::log2(1.0f + PhysicsObjectUtils::GetMass(other));
    ItemActionUtils::QueuePush(queue, other.handle, ItemBodyUtils::ToVec2(otherBody->GetPosition()),
                               {normal.x * kick, normal.y * kick}, otherBodyIndex);
}

} // namespace zq
