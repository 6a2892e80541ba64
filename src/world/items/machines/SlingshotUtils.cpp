/*
 * Lets the player pull a pouch while editing, then fires whatever lies in it on the first
 * simulation step. UpdatePos stores the pull in the item's own frame, and GetPouchPosWS converts
 * it back to world space for the pouch body and for the shot. Update fires once, guarded by the
 * launched flag, and from then on the pouch is a computed spring without a body. The item that was
 * hit is remembered so that ShouldCollide can let it pass through the slingshot.
 */
#include "world/items/machines/SlingshotUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/IntersectionQueries.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace zq
{

namespace
{

const int FrameBody = 0;
const int PouchBody = 1;
const int FrameTag = 1;
const int PouchTag = 2;

// While editing, at most one stretch or release sound this often.
const float SoundInterval = 0.5f;
// Squared pouch length the pouch must grow or shrink by to sound.
const float SoundStretchChange = 0.002f;

// Where the pouch comes to rest, in the item's frame and not mirrored.
const Vec2 RestPoint = {-0.01f, 0.076f};
const float LaunchStrength = 2500.0f * 0.6f;
const float PouchStiffness = 2000.0f;
const float PouchDamping = 20.0f;
const int AllCategories = 255;

const ItemBodyUtils::Material Wood = {0.7f, 0.4f, 1.0f};
const ItemBodyUtils::Material Picking = {0.2f, 0.0f, 0.0f};

Vec2 Add(const Vec2& a, const Vec2& b)
{
    return {a.x + b.x, a.y + b.y};
}

Vec2 Sub(const Vec2& a, const Vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

float LengthSquared(const Vec2& v)
{
    return v.x * v.x + v.y * v.y;
}

// Keeps the pouch body at the stored pouch position. Without such a body, as outside set-up mode,
// it does nothing.
void MovePouchBody(const Slingshot& slingshot, const PhysicsObject& object)
{
    if (b2Body* pouch = ItemBodyUtils::GetBody(object, PouchBody))
    {
        pouch->SetTransform(ItemBodyUtils::ToB2(SlingshotUtils::GetPouchPosWS(slingshot, object)),
                            pouch->GetAngle());
    }
}

// The flag is set before the search, so an empty pouch also uses up the shot and leaves the
// projectile unchanged.
void Fire(Slingshot& slingshot, const PhysicsObject& object, GameState& state, ActionQueue& queue)
{
    slingshot.launched = 1;
    ItemActionUtils::QueueSound(queue, slingshot.head.handle, object.position, AudioId::SlingshotFire, 1.0f);
    const Vec2 pouch = SlingshotUtils::GetPouchPosWS(slingshot, object);
    const Vec2 rest = Add(object.position, Rotate(object.angle, RestPoint));
    IntersectionQueries::Result hit;
    if (!IntersectionQueries::GetNearestIntersectingObjectWithFilter(hit, pouch, state, AllCategories))
    {
        return;
    }
    // Heavier items get a harder push, but far less than in proportion to their mass.
    const float mass = PhysicsObjectUtils::GetMass(*hit.physicsObject);
    // With mass 1 the logarithm is 1 and the factor 1500; with mass 3 it is 2 and the factor 3000.
    // A mass of 0 gives no push.
    const float factor = LaunchStrength * std::log2(1.0f + mass);
    b2Body* body = ItemBodyUtils::GetBody(*hit.physicsObject, hit.bodyIndex);
    if (body != nullptr && body->GetType() == b2_dynamicBody)
    {
        const Vec2 pull = Sub(rest, pouch);
        // The force grows with the distance to the rest point: a pull of 0.1 m on mass 1 gives 150
        // N. It acts for one step only, and at the pouch, so an item lying off centre also starts
        // to spin.
        body->ApplyForce(b2Vec2(factor * pull.x, factor * pull.y), ItemBodyUtils::ToB2(pouch), true);
    }
    slingshot.projectile = hit.physicsObject->handle;
}

// A damped spring towards the rest point. The damping of 20 is far below the critical value of
// about 89, so the pouch overshoots and swings before it settles.
void SwingPouch(float dt, Slingshot& slingshot)
{
    const Vec2 toRest = Sub(RestPoint, slingshot.pouch);
    const float distance = Length(toRest);
    // At the rest point there is no direction to normalise; any unit vector will do, since the
    // pull is then almost 0.
    const Vec2 direction =
        distance > Epsilon ? Vec2{toRest.x / distance, toRest.y / distance} : Vec2{1.0f, 0.0f};
    const float pull = PouchStiffness * distance;
    Vec2& velocity = slingshot.pouchVelocity;
    velocity.x += dt * (pull * direction.x - PouchDamping * velocity.x);
    velocity.y += dt * (pull * direction.y - PouchDamping * velocity.y);
    // Uses the velocity just updated, which keeps a stiff spring steadier than the old one would.
    // From rest, 0.1 m away with dt 1/60, the speed becomes 3.33 and the pouch moves 0.056 m.
    slingshot.pouch = Add(slingshot.pouch, {dt * velocity.x, dt * velocity.y});
}

} // namespace

void SlingshotUtils::CreatePhysics(const Slingshot& slingshot, PhysicsObject& object, b2World& world,
                                   PhysicsMode::Enum mode)
{
    const bool setUp = mode == PhysicsMode::SetUp;
    // In set-up the frame is dynamic and gets a picking shape and a pouch body; in other modes it
    // is one static body.
    b2Body* frame = ItemBodyUtils::CreateBody(object, world, setUp ? b2_dynamicBody : b2_staticBody);
    if (frame == nullptr)
    {
        return;
    }
    const b2Vec2 centre(0.05f * ItemBodyUtils::MirrorSign(object), -0.05f);
    ItemBodyUtils::AddFixture(*frame, ItemBodyUtils::Box(0.02f, 0.06f, centre, 0.0f), Wood,
                              *CollisionFilters::Dynamic, FrameTag);
    if (!setUp)
    {
        return;
    }
    ItemBodyUtils::AddFixture(*frame, ItemBodyUtils::Box(0.07f, 0.12f), Picking, *CollisionFilters::Selection,
                              FrameTag);
    b2Body* pouch = ItemBodyUtils::CreateBody(
        object, world, b2_dynamicBody, ItemBodyUtils::ToB2(GetPouchPosWS(slingshot, object)), object.angle);
    if (pouch != nullptr)
    {
        ItemBodyUtils::AddFixture(
            *pouch, ItemBodyUtils::Circle(ItemBodyUtils::MinSelectionRadius, b2Vec2(0.0f, 0.0f)), Wood,
            *CollisionFilters::Selection, PouchTag);
    }
}

Vec2 SlingshotUtils::GetPouchPosWS(const Slingshot& slingshot, const PhysicsObject& object)
{
    return Add(object.position,
               Rotate(object.angle, {slingshot.pouch.x * object.mirrorX, slingshot.pouch.y}));
}

void SlingshotUtils::UpdatePos(Slingshot& slingshot, PhysicsObject& object, int bodyIndex, const Vec2& touch,
                               ActionQueue& queue)
{
    if (bodyIndex == FrameBody)
    {
        object.position = touch;
        if (b2Body* frame = ItemBodyUtils::GetBody(object, FrameBody))
        {
            frame->SetTransform(ItemBodyUtils::ToB2(touch), frame->GetAngle());
        }
    }
    else
    {
        // Undoes GetPouchPosWS in reverse order: position, rotation, then mirroring. With mirrorX
        // -1 and angle 0, a touch 0.1 m to the right is stored as x -0.1 and is drawn on the right
        // again.
        Vec2 pouch = Rotate(-object.angle, Sub(touch, object.position));
        pouch.x *= object.mirrorX;
        pouch.y *= object.mirrorY;
        const float stretch = Length(pouch);
        // Shortens the pull but keeps its direction: a touch at twice MaxStretch halves both
        // coordinates.
        if (stretch >= MaxStretch)
        {
            pouch = {pouch.x * MaxStretch / stretch, pouch.y * MaxStretch / stretch};
        }
        // Compared before the old pouch is overwritten, and per drag step: going from 0.10 to 0.12
        // m changes the square by 0.0044 and sounds, while 0.10 to 0.105 gives 0.001 and stays
        // silent.
        const float change = LengthSquared(pouch) - LengthSquared(slingshot.pouch);
        slingshot.pouch = pouch;
        if (slingshot.soundTimer > SoundInterval && std::fabs(change) > SoundStretchChange)
        {
            ItemActionUtils::QueueSound(
                queue, slingshot.head.handle, object.position,
                change > 0.0f ? AudioId::SlingshotStretch : AudioId::SlingshotUnstretch, 1.0f);
            slingshot.soundTimer = 0.0f;
        }
    }
    // Needed after both branches, since moving the frame must carry the pouch along.
    MovePouchBody(slingshot, object);
}

void SlingshotUtils::UpdateSetUpMode(float dt, Slingshot* first, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // UpdatePos resets this timer but does not advance it, so without these calls dragging
        // would fall silent.
        first[i].soundTimer += dt;
    }
}

void SlingshotUtils::Update(float dt, Slingshot* first, int count, GameState& state, ActionQueue& queue)
{
    for (int i = 0; i < count; ++i)
    {
        Slingshot& slingshot = first[i];
        const PhysicsObject* object = ItemBodyUtils::GetObject(slingshot.head, state.world.physicsObjects);
        // Firing comes before the swing, because the shot needs the pouch where the player left
        // it. While the physics object is missing the shot stays pending, though the pouch already
        // swings.
        if (slingshot.launched == 0 && object != nullptr)
        {
            Fire(slingshot, *object, state, queue);
        }
        SwingPouch(dt, slingshot);
    }
}

bool SlingshotUtils::ShouldCollide(const Slingshot& slingshot, Handle other)
{
    // Only the fired item passes through. Before the shot, or after one that found nothing,
    // everything collides.
    return slingshot.launched == 0 || slingshot.projectile == 0 || other != slingshot.projectile;
}

} // namespace zq
