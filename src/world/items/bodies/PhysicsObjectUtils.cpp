/*
 * Builds, queries and tears down the Box2D side of a physics object. CreatePhysics switches on the
 * item type and either builds a simple item here or hands over to the item's own class, with the
 * item's record fetched through its handle where that class needs one. Bodies made here end in
 * AddBody, which stores them in the object and points their user data back at it, so contacts and
 * picking can get from a body to its object. DestroyPhysics must run while the world still exists;
 * once the world is gone, only NullifyPhysics may be used. The mode decides body types and adds
 * picking shapes while editing.
 */
#include "world/items/bodies/PhysicsObjectUtils.h"

#include "world/items/ItemType.h"
#include "world/items/bodies/WorldBound.h"
#include "world/items/bodies/WorldBoundUtils.h"
#include "world/items/links/MagnetUtils.h"
#include "world/items/links/PipeUtils.h"
#include "world/items/links/PulleyUtils.h"
#include "world/items/links/RopeUtils.h"
#include "world/items/links/ScissorsUtils.h"
#include "world/items/links/ZipLineUtils.h"
#include "world/items/machines/PaperPlaneUtils.h"
#include "world/items/machines/RadioControllerUtils.h"
#include "world/items/machines/SeesawUtils.h"
#include "world/items/machines/SkateboardUtils.h"
#include "world/items/machines/SlingshotUtils.h"
#include "world/items/machines/SpringUtils.h"
#include "world/items/machines/TrapdoorLeverUtils.h"
#include "world/items/machines/TrapdoorUtils.h"
#include "world/items/machines/TruckUtils.h"
#include "world/items/objects/BalloonUtils.h"
#include "world/items/objects/BillboardUtils.h"
#include "world/items/objects/BookUtils.h"
#include "world/items/objects/BoxingGloveUtils.h"
#include "world/items/objects/BucketUtils.h"
#include "world/items/objects/BumperUtils.h"
#include "world/items/objects/DartUtils.h"
#include "world/items/objects/DollUtils.h"
#include "world/items/objects/GoalStarUtils.h"
#include "world/items/objects/HangingLampUtils.h"
#include "world/items/objects/HelicopterUtils.h"
#include "world/items/objects/LaundryBasketUtils.h"
#include "world/items/objects/PiggyBankUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/box2d.h>

namespace zq
{

namespace
{

// The smallest touch target in the world: small items get a picking circle of this radius.
const float MinSelectionRadius = 0.2f;
const float DefaultFriction = 0.2f;
// The bit that marks a fixture as pickable; it is added to an item's own filter or used in a
// filter of its own.
const uint16 SelectionCategory = 0x0010;
const int FirstPartTag = 1;

// Mass data set by hand for each ball type, in place of what Box2D would derive from the fixture's
// density.
struct BallProperties
{
    float mass;
    // Either a fixed inertia or a factor of the size squared.
    float inertia;
    // When true, the inertia is multiplied by the size squared. The factors used are half the mass
    // (7 and 3.5, 0.2 and 0.1, 0.1 and 0.05), as for a solid disc whose radius is the size.
    bool inertiaScalesWithSize;
    float friction;
    float restitution;
    // Turns on Box2D's continuous collision against other moving bodies, so that a small fast ball
    // does not pass through them between two steps.
    bool bullet;
};

BallProperties GetBallProperties(int type)
{
    switch (type)
    {
    case ItemType::TennisBall:
        return {0.057f, 0.00006f, false, 0.6f, 0.72f, true};
    case ItemType::BowlingBall:
        return {7.0f, 3.5f, true, 0.5f, 0.2f, false};
    case ItemType::SoccerBall:
        return {0.41f, 0.004f, false, 0.5f, 0.78f, false};
    case ItemType::BilliardsBall:
        return {0.2f, 0.1f, true, 0.5f, 0.5f, true};
    case ItemType::Pinball:
        return {0.1f, 0.05f, true, 0.5f, 0.3f, true};
    // CreatePhysics sends one more type here, the bouncy ball; a ball type added there without a
    // case of its own would silently get these values.
    default:
        return {0.03f, 0.00002f, false, 0.9f, 0.99f, true};
    }
}

// Unlike ItemBodyUtils::CreateBody, this does not register the body. The caller adds its fixtures
// first and calls AddBody last, because AddBody may destroy the body, after which it must not be
// touched.
b2Body* CreateBody(b2World& world, b2BodyType type, const PhysicsObject& object)
{
    b2BodyDef def;
    def.type = type;
    def.position.Set(object.position.x, object.position.y);
    def.angle = object.angle;
    return world.CreateBody(&def);
}

// Restitution starts at 0, so a bouncing item sets it on the returned fixture, as CreateBall does.
b2Fixture* AddFixture(b2Body& body, const b2Shape& shape, const b2Filter& filter, float density,
                      float friction, int tag)
{
    b2FixtureDef def;
    def.shape = &shape;
    def.filter = filter;
    def.density = density;
    def.friction = friction;
    def.restitution = 0.0f;
    def.userData.pointer = static_cast<uintptr_t>(tag);
    return body.CreateFixture(&def);
}

// The density of 0 keeps the circle from adding mass to the body, and its tag makes a hit on it
// count as a hit on the first part.
void AddSelectionCircle(b2Body& body, const b2Vec2& centre)
{
    b2CircleShape circle;
    circle.m_p = centre;
    circle.m_radius = MinSelectionRadius;
    AddFixture(body, circle, *CollisionFilters::Selection, 0.0f, DefaultFriction, FirstPartTag);
}

// Dynamic while the player edits, so that overlaps make contacts; fixed scenery in the simulation.
b2BodyType SceneryBodyType(PhysicsMode::Enum mode)
{
    return mode == PhysicsMode::SetUp ? b2_dynamicBody : b2_staticBody;
}

// The board is thin, so editing adds a taller shape for picking. For a size of 0.35 the board is
// 0.0175 high from centre to edge and the picking shape 0.1, with the same width.
void CreateShelf(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    const float s = object.size;
    b2Body* body = CreateBody(world, SceneryBodyType(mode), object);
    b2PolygonShape board;
    board.SetAsBox(s, s * 0.05f);
    AddFixture(*body, board, *CollisionFilters::Static, 0.0f, DefaultFriction, FirstPartTag);
    if (mode == PhysicsMode::SetUp)
    {
        b2PolygonShape selection;
        selection.SetAsBox(s, s / 3.5f);
        AddFixture(*body, selection, *CollisionFilters::Selection, 0.0f, DefaultFriction, FirstPartTag);
    }
    PhysicsObjectUtils::AddBody(object, body);
}

// The item's own fixtures also carry the selection category, so that picking finds them.
b2Filter PickableDynamicFilter()
{
    b2Filter filter = *CollisionFilters::Dynamic;
    filter.categoryBits |= SelectionCategory;
    return filter;
}

// Here the mass does come from the density. A size of 0.1 with a height factor of 0.96 and a
// density of 20 gives 0.2 * 0.192 * 20 = 0.768 kg, so changing an item's size also changes its
// weight.
void CreateBox(PhysicsObject& object, b2World& world, float heightFactor, float density)
{
    const float s = object.size;
    b2Body* body = CreateBody(world, b2_dynamicBody, object);
    b2PolygonShape box;
    box.SetAsBox(s, s * heightFactor);
    AddFixture(*body, box, PickableDynamicFilter(), density, 0.6f, FirstPartTag);
    PhysicsObjectUtils::AddBody(object, body);
}

void CreateBall(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    const float s = object.size;
    const BallProperties ball = GetBallProperties(object.type);
    b2Body* body = CreateBody(world, b2_dynamicBody, object);
    body->SetAngularDamping(0.2f);
    body->SetBullet(ball.bullet);

    b2CircleShape circle;
    // The collision circle is a little smaller than the item's size: a billiards ball of size
    // 0.056611 gets a radius of about 0.051. The inertia below still uses the full size.
    circle.m_radius = 0.9f * s;
    b2Fixture* fixture =
        AddFixture(*body, circle, PickableDynamicFilter(), 1.0f, ball.friction, FirstPartTag);
    fixture->SetRestitution(ball.restitution);
    // A ball at least as large as the picking circle is hit through its own fixture, which carries
    // the selection category.
    if (mode == PhysicsMode::SetUp && s < MinSelectionRadius)
    {
        AddSelectionCircle(*body, b2Vec2(0.0f, 0.0f));
    }

    // This has to follow the fixtures, because creating one with density 1 makes Box2D compute a
    // mass that would replace these values. A billiards ball gets an inertia of 0.1 * 0.056611
    // squared, about 0.00032, whereas a tennis ball keeps its fixed 0.00006 at any size.
    b2MassData mass;
    mass.mass = ball.mass;
    mass.center.SetZero();
    mass.I = ball.inertiaScalesWithSize ? ball.inertia * s * s : ball.inertia;
    body->SetMassData(&mass);
    PhysicsObjectUtils::AddBody(object, body);
}

// Ropes attach to the hook by joints; nothing touches it.
void CreateHook(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2BodyDef def;
    def.type = SceneryBodyType(mode);
    b2Body* body = world.CreateBody(&def);
    body->SetTransform(b2Vec2(object.position.x, object.position.y), object.angle);

    b2CircleShape circle;
    circle.m_radius = object.size;
    // In the simulation the hook keeps one fixture that collides with nothing and has tag 0, so it
    // counts as no touchable part.
    if (mode == PhysicsMode::Simulation)
    {
        AddFixture(*body, circle, *CollisionFilters::NonCollidable, 1.0f, DefaultFriction, 0);
    }
    else
    {
        // Two shapes are needed while editing: a circle of the minimum picking radius, and one of
        // the hook's true size that can meet the return area.
        AddSelectionCircle(*body, b2Vec2(0.0f, 0.0f));
        b2Filter filter;
        filter.categoryBits = SelectionCategory;
        // This is the category of the return area's band. Box2D's filter needs both sides to
        // agree, and the band's mask accepts every category, so of all fixtures the hook's own
        // circle meets just those in this category. The two values must change together.
        filter.maskBits = 0x0100;
        filter.groupIndex = 0;
        AddFixture(*body, circle, filter, 0.0f, DefaultFriction, FirstPartTag);
    }
    PhysicsObjectUtils::AddBody(object, body);
}

// Covers the floor band where the toolbox lies, so that an item dragged there is detected.
void CreateReturnItemArea(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    if (mode != PhysicsMode::SetUp)
    {
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    // With the half sizes below, the band spans x from -1 to 4.41 and y from -1 to 0. It therefore
    // lies under the floor line and reaches one metre past each side of a field 3.41 wide.
    def.position.Set(1.705f, -0.5f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape band;
    band.SetAsBox(2.705f, 0.5f);
    b2Filter filter;
    // A category apart from the selection bit, so the band itself is not marked as pickable. The
    // band can stay static because the items it has to detect are dynamic while editing, and one
    // dynamic body is enough for a contact.
    filter.categoryBits = 0x0100;
    filter.maskBits = 0xFFFF;
    filter.groupIndex = 0;
    AddFixture(*body, band, filter, 0.0f, DefaultFriction, 0);
    PhysicsObjectUtils::AddBody(object, body);
}

// A touching, enabled contact of one of the object's bodies that the test accepts.
template <typename ContactTest> bool HasActiveContact(const PhysicsObject& object, ContactTest test)
{
    for (int i = 0; i < object.bodyCount; ++i)
    {
        for (const b2ContactEdge* edge = object.bodies[i]->GetContactList(); edge != nullptr;
             edge = edge->next)
        {
            const b2Contact& contact = *edge->contact;
            if (contact.IsTouching() && contact.IsEnabled() && test(contact))
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Item types with bodies of their own are built by their classes; a type whose class is not there
// yet gets no bodies.
void PhysicsObjectUtils::CreatePhysics(PhysicsObject& object, b2World& world, const HandleManager& handles,
                                       PhysicsMode::Enum mode)
{
    switch (object.type)
    {
    case ItemType::Shelf:
        CreateShelf(object, world, mode);
        break;
    // The six ball types share one builder, which reads the type again to choose mass, friction
    // and bounce.
    case ItemType::TennisBall:
    case ItemType::BowlingBall:
    case ItemType::SoccerBall:
    case ItemType::BilliardsBall:
    case ItemType::Pinball:
    case ItemType::BouncyBall:
        CreateBall(object, world, mode);
        break;
    case ItemType::Hook:
        CreateHook(object, world, mode);
        break;
    // Both boxes have the same proportions and density and differ only through the size in their
    // templates.
    case ItemType::MediumBox:
    case ItemType::SmallBox:
        CreateBox(object, world, 0.96f, 20.0f);
        break;
    case ItemType::FishBowl:
        CreateBox(object, world, 0.88f, 100.0f);
        break;
    case ItemType::WorldBound:
    {
        // The record is passed on beside the object because the builders that take one work with
        // both the item's own data and its physics object.
        auto* record = static_cast<WorldBound*>(handles.Get(object.handle));
        if (record != nullptr)
        {
            WorldBoundUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    }
    case ItemType::ReturnItemArea:
        CreateReturnItemArea(object, world, mode);
        break;
    case ItemType::Balloon:
        BalloonUtils::CreatePhysics(object, world);
        break;
    case ItemType::Bucket:
        BucketUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::BoxingGlove:
        if (auto* record = static_cast<BoxingGlove*>(handles.Get(object.handle)))
        {
            BoxingGloveUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Book:
        if (const auto* record = static_cast<const Book*>(handles.Get(object.handle)))
        {
            BookUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Doll:
        DollUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::GoalStar:
        GoalStarUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::Billboard:
        BillboardUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::Dart:
        DartUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::HangingLamp:
        HangingLampUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::LaundryBasket:
        LaundryBasketUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::Bumper:
        BumperUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::Helicopter:
        if (auto* record = static_cast<Helicopter*>(handles.Get(object.handle)))
        {
            HelicopterUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::PaperPlane:
        PaperPlaneUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::ZipLine:
        if (auto* record = static_cast<ZipLine*>(handles.Get(object.handle)))
        {
            ZipLineUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Seesaw:
        if (auto* record = static_cast<Seesaw*>(handles.Get(object.handle)))
        {
            SeesawUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Trapdoor:
        if (auto* record = static_cast<Trapdoor*>(handles.Get(object.handle)))
        {
            TrapdoorUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::TrapdoorLever:
        if (auto* record = static_cast<TrapdoorLever*>(handles.Get(object.handle)))
        {
            TrapdoorLeverUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Magnet:
        MagnetUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::PiggyBank:
        PiggyBankUtils::CreatePhysics(object, world, mode);
        break;
    // The straight and the bent pipe are separate item types served by the same class.
    case ItemType::Pipe:
        PipeUtils::CreatePhysicsStraight(object, world, mode);
        break;
    case ItemType::Pipe90:
        PipeUtils::CreatePhysics90(object, world, mode);
        break;
    case ItemType::Pulley:
        PulleyUtils::CreatePhysics(object, world, mode);
        break;
    case ItemType::Scissors:
        if (auto* record = static_cast<Scissors*>(handles.Get(object.handle)))
        {
            ScissorsUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Rope:
        if (auto* record = static_cast<Rope*>(handles.Get(object.handle)))
        {
            RopeUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Skateboard:
        if (auto* record = static_cast<Skateboard*>(handles.Get(object.handle)))
        {
            SkateboardUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Spring:
        if (auto* record = static_cast<Spring*>(handles.Get(object.handle)))
        {
            SpringUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Slingshot:
        if (auto* record = static_cast<Slingshot*>(handles.Get(object.handle)))
        {
            SlingshotUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::Truck:
        if (auto* record = static_cast<Truck*>(handles.Get(object.handle)))
        {
            TruckUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    case ItemType::RadioController:
        if (auto* record = static_cast<RadioController*>(handles.Get(object.handle)))
        {
            RadioControllerUtils::CreatePhysics(*record, object, world, mode);
        }
        break;
    default:
        break;
    }
}

// The world is taken from each body, so no world has to be passed in. Box2D also destroys the
// joints attached to a body, which is why the pointers must be cleared right afterwards. It must
// not run inside a contact callback, since Box2D refuses to destroy bodies during a step.
void PhysicsObjectUtils::DestroyPhysics(PhysicsObject& object)
{
    for (int i = 0; i < object.bodyCount; ++i)
    {
        object.bodies[i]->GetWorld()->DestroyBody(object.bodies[i]);
    }
    NullifyPhysics(object);
}

// Clears the whole array and not just the used entries, so no stale pointer remains behind
// bodyCount. Of an attachment point only the joint is dropped: its state and partner stay, so the
// link between two items outlives the loss of their bodies.
void PhysicsObjectUtils::NullifyPhysics(PhysicsObject& object)
{
    for (b2Body*& body : object.bodies)
    {
        body = nullptr;
    }
    object.bodyCount = 0;
    for (AttachmentPoint& point : object.attachments)
    {
        point.joint = nullptr;
    }
}

// The result is the body's position in the order of the AddBody calls, the same numbering that
// AttachmentPoint::bodyIndex uses.
int PhysicsObjectUtils::GetBodyIndex(const PhysicsObject& object, const b2Body* body)
{
    for (int i = 0; i < object.bodyCount; ++i)
    {
        if (object.bodies[i] == body)
        {
            return i;
        }
    }
    return -1;
}

bool PhysicsObjectUtils::IsColliding(const PhysicsObject& object)
{
    return HasActiveContact(object, [](const b2Contact&) { return true; });
}

bool PhysicsObjectUtils::IsCollidingWithAnother(const PhysicsObject& a, const PhysicsObject& b)
{
    return HasActiveContact(a, [&b](const b2Contact& contact)
                            { return GetBodyIndex(b, contact.GetFixtureA()->GetBody()) >= 0; });
}

// Box2D reports a mass of 0 for static bodies, so scenery weighs nothing in the simulation and
// fixed parts do not count in a mixed item.
float PhysicsObjectUtils::GetMass(const PhysicsObject& object)
{
    float mass = 0.0f;
    for (int i = 0; i < object.bodyCount; ++i)
    {
        mass += object.bodies[i]->GetMass();
    }
    return mass;
}

// The change is one way: neither the earlier body types nor the earlier filters are kept, so
// getting them back means destroying and rebuilding the bodies. Picking shapes lose their
// selection category too if the new filter lacks it.
void PhysicsObjectUtils::SetCollisionFilter(PhysicsObject& object, const b2Filter& filter)
{
    for (int i = 0; i < object.bodyCount; ++i)
    {
        b2Body* body = object.bodies[i];
        // Making the body static also stops it, as Box2D zeroes the velocities of a static body,
        // so an object that no longer collides does not fall out of the world.
        body->SetType(b2_staticBody);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            fixture->SetFilterData(filter);
        }
    }
}

void PhysicsObjectUtils::SetNonCollidable(PhysicsObject& object)
{
    SetCollisionFilter(object, *CollisionFilters::NonCollidable);
}

// The order of calls fixes each body's index, which attachment points rely on, so a builder must
// add its bodies in a stable order. On false the caller's pointer is dangling.
bool PhysicsObjectUtils::AddBody(PhysicsObject& object, b2Body* body)
{
    if (object.bodyCount >= PhysicsObject::MaxBodies)
    {
        body->GetWorld()->DestroyBody(body);
        return false;
    }
    // This is the object's address, so an object that moves in memory must have the user data of
    // its bodies set again, as PhysicsObjectsUtils::Remove does.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(&object);
    object.bodies[object.bodyCount++] = body;
    return true;
}

// The pointer is valid only while the object stays at the address stored by AddBody; user data of
// 0 reads as null.
PhysicsObject* PhysicsObjectUtils::GetPhysicsObject(b2Body* body)
{
    return reinterpret_cast<PhysicsObject*>(body->GetUserData().pointer);
}

int PhysicsObjectUtils::GetFixtureTag(b2Fixture* fixture)
{
    return static_cast<int>(fixture->GetUserData().pointer);
}

} // namespace zq
