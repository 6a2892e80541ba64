/*
 * Turns Box2D contact callbacks into queued game actions and decides which contacts get no
 * collision response. BeginContact takes the bounce out of rope links and lets sharp parts pop
 * balloons. PreSolve first disables the contacts to be ignored, then, for a new touch only, passes
 * the pair to the item helpers and checks the goal. PostSolve uses the solved impulses to queue
 * breaking. The callbacks find the items through their bodies' PhysicsObject, and the goal state
 * is only read here, since completion is queued as an action.
 */
#include "world/WorldContactListener.h"

#include "world/GameState.h"
#include "world/base/Action.h"
#include "world/base/ActionQueueUtils.h"
#include "world/items/GameItemUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/Scissors.h"
#include "world/items/links/ScissorsUtils.h"
#include "world/items/machines/Slingshot.h"
#include "world/items/machines/SlingshotUtils.h"
#include "world/items/objects/Balloon.h"
#include "world/items/objects/BalloonUtils.h"
#include "world/items/objects/BoxingGlove.h"
#include "world/items/objects/BoxingGloveUtils.h"
#include "world/items/objects/Bumper.h"
#include "world/items/objects/BumperUtils.h"
#include "world/items/objects/Dart.h"
#include "world/items/objects/DartUtils.h"
#include "world/items/objects/Helicopter.h"
#include "world/items/objects/HelicopterUtils.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <cmath>
#include <utility>

namespace zq
{

namespace
{

const int SpringInnerPartTag = 2;
// The goal rules compare these with a fixture's whole category value, not bit by bit: a fixture
// with 0x0009 matches neither.
const uint16 DebrisCategory = 0x0008;
const uint16 StaticCategory = 0x0001;
// Softer touches make no sound.
const float SoundApproachSpeed = 0.5f;
// Summed normal impulse above which a breakable item breaks.
const float BreakImpulse = 3.5f;
// Box2D never lets two fixtures with the same negative group index collide, so a trigger is only
// touched by fixtures of other groups.
const int16 GloveTriggerGroup = -4;

// Two bodies of one item: a doll's limbs never push each other, nor do a spring's inner parts.
bool IsSelfContactIgnored(const PhysicsObject& object, b2Fixture* a, b2Fixture* b)
{
    switch (object.type)
    {
    case ItemType::Doll:
        return true;
    case ItemType::Spring:
        return PhysicsObjectUtils::GetFixtureTag(a) == SpringInnerPartTag ||
               PhysicsObjectUtils::GetFixtureTag(b) == SpringInnerPartTag;
    default:
        return false;
    }
}

// A slingshot lets the item it fired through its frame.
bool IsPassingSlingshot(const WorldState& world, const PhysicsObject& slingshot, const PhysicsObject& other)
{
    if (slingshot.type != ItemType::Slingshot)
    {
        return false;
    }
    const auto* record = static_cast<const Slingshot*>(world.handleManager.Get(slingshot.handle));
    return record != nullptr && !SlingshotUtils::ShouldCollide(*record, other.handle);
}

void StrikeScissors(const WorldState& world, const PhysicsObject& scissors, const b2Body& other,
                    float approachSpeed, ActionQueue& queue)
{
    if (auto* record = static_cast<Scissors*>(world.handleManager.Get(scissors.handle)))
    {
        ScissorsUtils::HandleCollision(*record, scissors, other, approachSpeed, queue);
    }
}

// The cast is unchecked, so the caller has to have tested object.type against Record first. The
// result may be null, and the callers test for that.
template <typename Record> Record* RecordOf(const WorldState& world, const PhysicsObject& object)
{
    return static_cast<Record*>(world.handleManager.Get(object.handle));
}

int16 GroupOf(const b2Fixture& fixture)
{
    return fixture.GetFilterData().groupIndex;
}

Vec2 ToVec2(const b2Vec2& v)
{
    return {v.x, v.y};
}

// A dart's tip sticks only into items that take sharp objects.
bool IsStab(const PhysicsObject& dart, const b2Fixture& tip, const PhysicsObject& other)
{
    return dart.type == ItemType::Dart && GroupOf(tip) == ItemBodyUtils::StabbingGroup &&
           (other.flags & PhysicsObject::FlagStickable) != 0;
}

void Stab(const WorldState& world, const PhysicsObject& dart, const PhysicsObject& other, int dartBody,
          int otherBody, b2Fixture* tip, const b2Vec2& point, const b2Vec2& velocity, const b2Vec2& normal,
          ActionQueue& queue)
{
    if (auto* record = RecordOf<Dart>(world, dart))
    {
        DartUtils::HandleStabCollision(*record, dart, other, dartBody, otherBody, tip, ToVec2(point),
                                       ToVec2(velocity), ToVec2(normal), queue);
    }
}

// The normal points from the bumper to the other object.
void Kick(const WorldState& world, const PhysicsObject& bumper, const PhysicsObject& other, int otherBody,
          const b2Vec2& point, const b2Vec2& normal, ActionQueue& queue)
{
    if (auto* record = RecordOf<Bumper>(world, bumper))
    {
        BumperUtils::HandleCollision(*record, bumper, other, otherBody, ToVec2(point), ToVec2(normal), queue);
    }
}

// The normal points from the helicopter to the other object, so that its blades push what they hit away.
void StrikeBlades(const WorldState& world, const PhysicsObject& helicopter, b2Fixture& fixture,
                  const PhysicsObject& other, int otherBody, const b2Vec2& point, const b2Vec2& normal,
                  ActionQueue& queue)
{
    if (auto* record = RecordOf<Helicopter>(world, helicopter))
    {
        HelicopterUtils::HandleCollision(*record, helicopter, fixture, other, otherBody, ToVec2(point),
                                         ToVec2(normal), queue);
    }
}

bool IsGloveTrigger(const PhysicsObject& glove, const b2Fixture& fixture)
{
    return glove.type == ItemType::BoxingGlove && GroupOf(fixture) == GloveTriggerGroup;
}

void KnockTrigger(const WorldState& world, const PhysicsObject& glove, const PhysicsObject& other,
                  int otherBody, float approachSpeed, ActionQueue& queue)
{
    if (auto* record = RecordOf<BoxingGlove>(world, glove))
    {
        BoxingGloveUtils::HandleCollision(*record, glove, other, otherBody, approachSpeed, queue);
    }
}

bool IsRopeLink(b2Fixture& fixture)
{
    const PhysicsObject* object = PhysicsObjectUtils::GetPhysicsObject(fixture.GetBody());
    return object != nullptr && object->type == ItemType::Rope;
}

bool IsSharp(const b2Fixture& fixture)
{
    return GroupOf(fixture) == ItemBodyUtils::SharpGroup || GroupOf(fixture) == ItemBodyUtils::StabbingGroup;
}

// The record is read as a GameItem whatever its type, which relies on item records beginning with
// their GameItem.
void QueueCollisionSound(const WorldState& world, const PhysicsObject& object, int bodyIndex,
                         float approachSpeed, ActionQueue& queue)
{
    const auto* item = static_cast<const GameItem*>(world.handleManager.Get(object.handle));
    if (item != nullptr)
    {
        GameItemUtils::HandleCollisionSounds(*item, object, bodyIndex, approachSpeed, queue);
    }
}

} // namespace

// Only addresses are kept, so the world and the queue must outlive the listener too.
WorldContactListener::WorldContactListener(const WorldState& worldState, const GoalState& state,
                                           const Goal& levelGoal, ActionQueue& actionQueue)
    : world(&worldState), goalState(&state), goal(&levelGoal), queue(&actionQueue)
{
}

WorldContactListener::WorldContactListener(const GameState& state, ActionQueue& actionQueue)
    : WorldContactListener(state.world, state.goalState, state.levelInfo.goal, actionQueue)
{
}

// A sharp part pops the balloon it begins to touch.
void WorldContactListener::BeginContact(b2Contact* contact)
{
    b2Fixture* sharp = contact->GetFixtureA();
    b2Fixture* other = contact->GetFixtureB();
    // The links stand for one cord, which does not bounce off what it runs over. Mixed with the other
    // surface's, a link would bounce off a pulley with half its speed, and the shaken chain lets a load
    // pull it off the disc.
    if (IsRopeLink(*sharp) || IsRopeLink(*other))
    {
        // Box2D keeps this value until it is set or reset, so setting it once as the touch begins
        // covers the whole touch, including its first solve.
        contact->SetRestitution(0.0f);
    }
    // After this block, sharp is a sharp fixture and other is the candidate balloon. Fixture A is
    // tried first, so when both are sharp no swap happens.
    if (!IsSharp(*sharp))
    {
        if (!IsSharp(*other))
        {
            return;
        }
        std::swap(sharp, other);
    }
    const PhysicsObject* sharpObject = PhysicsObjectUtils::GetPhysicsObject(sharp->GetBody());
    const PhysicsObject* balloon = PhysicsObjectUtils::GetPhysicsObject(other->GetBody());
    if (sharpObject == nullptr || balloon == nullptr || balloon->type != ItemType::Balloon)
    {
        return;
    }
    if (auto* record = RecordOf<Balloon>(*world, *balloon))
    {
        BalloonUtils::Pop(*record, *balloon, *queue);
    }
}

void WorldContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    // In Box2D the world normal points from fixture A to fixture B; the signs passed on further
    // down rest on this.
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const b2Vec2 normal = manifold.normal;
    const b2Vec2 point = manifold.points[0];

    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    b2Body* bodyA = fixtureA->GetBody();
    b2Body* bodyB = fixtureB->GetBody();
    const PhysicsObject* a = PhysicsObjectUtils::GetPhysicsObject(bodyA);
    const PhysicsObject* b = PhysicsObjectUtils::GetPhysicsObject(bodyB);
    if (a == nullptr || b == nullptr)
    {
        return;
    }
    // Box2D enables a contact again at each update, so disabling it lasts for one step. That is
    // why this check and the slingshot's stand before the new-touch test: placed after it, they
    // would let a lasting contact push from its second step on.
    if (a == b && IsSelfContactIgnored(*a, fixtureA, fixtureB))
    {
        contact->SetEnabled(false);
        return;
    }
    if (IsPassingSlingshot(*world, *a, *b) || IsPassingSlingshot(*world, *b, *a))
    {
        contact->SetEnabled(false);
        return;
    }

    // The rules below act once per new touch, not on every step of a lasting one.
    b2PointState before[b2_maxManifoldPoints];
    b2PointState now[b2_maxManifoldPoints];
    b2GetPointStates(before, now, oldManifold, contact->GetManifold());
    // b2_addState means that the first point's id was not in the old manifold; a point that stays
    // gives b2_persistState and ends here. Only point 0 counts, so a second point joining a
    // lasting contact triggers nothing.
    if (now[0] != b2_addState)
    {
        return;
    }

    const int bodyIndexA = PhysicsObjectUtils::GetBodyIndex(*a, bodyA);
    const int bodyIndexB = PhysicsObjectUtils::GetBodyIndex(*b, bodyB);
    const b2Vec2 relativeVelocity =
        bodyA->GetLinearVelocityFromWorldPoint(point) - bodyB->GetLinearVelocityFromWorldPoint(point);
    // Positive while the bodies close in: A moving at 3 along the normal towards B, which retreats
    // at 1, gives 2, and a separating pair gives a negative value. Swapping A and B would negate
    // both factors and leave the product as it is, so the rules below pass it unchanged for either
    // order.
    const float approachSpeed = b2Dot(relativeVelocity, normal);

    // The item rules from here to the glove test A first and B only if A did not match, so a pair
    // of two scissors acts once, for A. The rules do not exclude each other: a dart can stab an
    // item and be kicked by it in the same touch.
    if (IsStab(*a, *fixtureA, *b))
    {
        Stab(*world, *a, *b, bodyIndexA, bodyIndexB, fixtureA, point, relativeVelocity, normal, *queue);
    }
    else if (IsStab(*b, *fixtureB, *a))
    {
        Stab(*world, *b, *a, bodyIndexB, bodyIndexA, fixtureB, point, -relativeVelocity, normal, *queue);
    }

    if (a->type == ItemType::Scissors)
    {
        StrikeScissors(*world, *a, *bodyB, approachSpeed, *queue);
    }
    else if (b->type == ItemType::Scissors)
    {
        StrikeScissors(*world, *b, *bodyA, approachSpeed, *queue);
    }

    if (a->type == ItemType::Bumper)
    {
        Kick(*world, *a, *b, bodyIndexB, point, normal, *queue);
    }
    else if (b->type == ItemType::Bumper)
    {
        // The normal is turned round because the bumper is B: with (0, 1) from A to B, the bumper
        // gets (0, -1), which points towards A.
        Kick(*world, *b, *a, bodyIndexA, point, -normal, *queue);
    }

    if (a->type == ItemType::Helicopter)
    {
        StrikeBlades(*world, *a, *fixtureA, *b, bodyIndexB, point, normal, *queue);
    }
    else if (b->type == ItemType::Helicopter)
    {
        StrikeBlades(*world, *b, *fixtureB, *a, bodyIndexA, point, -normal, *queue);
    }

    if (IsGloveTrigger(*a, *fixtureA))
    {
        KnockTrigger(*world, *a, *b, bodyIndexB, approachSpeed, *queue);
    }
    else if (IsGloveTrigger(*b, *fixtureB))
    {
        KnockTrigger(*world, *b, *a, bodyIndexA, approachSpeed, *queue);
    }

    // The size is tested, so 0.8 and -0.8 both pass while exactly 0.5 stays silent. The signed
    // speed is handed on, and both items are asked in turn for their own sound.
    if (std::fabs(approachSpeed) > SoundApproachSpeed)
    {
        QueueCollisionSound(*world, *a, bodyIndexA, approachSpeed, *queue);
        QueueCollisionSound(*world, *b, bodyIndexB, approachSpeed, *queue);
    }

    // A zero in items[0] means that there is no goal item to watch. This class never sets
    // complete, so further touches can queue GoalComplete again until it is set elsewhere.
    if (goalState->complete != 0 || goal->items[0] == 0)
    {
        return;
    }
    if (a->handle == goal->items[0] && fixtureA->GetFilterData().categoryBits != DebrisCategory)
    {
        QueueGoalContact(*b, *fixtureB);
    }
    else if (b->handle == goal->items[0] && fixtureB->GetFilterData().categoryBits != DebrisCategory)
    {
        QueueGoalContact(*a, *fixtureA);
    }
}

void WorldContactListener::QueueGoalContact(const PhysicsObject& other, const b2Fixture& otherFixture)
{
    bool reached = false;
    switch (goal->type)
    {
    case Goal::TypeTouchAnything:
        // A fixture of the static category does not count, so a goal item that lands on one has
        // not met this goal.
        reached = otherFixture.GetFilterData().categoryBits != StaticCategory;
        break;
    case Goal::TypeTouchItem:
        reached = other.handle == goal->secondItems[0];
        break;
    default:
        break;
    }
    if (reached)
    {
        ActionQueueUtils::Add(*queue, Action(ActionType::GoalComplete));
    }
}

// Runs after the solver, when the impulses are known, and has no new-touch test: a lasting press
// can break an item as well as a blow.
void WorldContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse)
{
    const PhysicsObject* objects[] = {
        PhysicsObjectUtils::GetPhysicsObject(contact->GetFixtureA()->GetBody()),
        PhysicsObjectUtils::GetPhysicsObject(contact->GetFixtureB()->GetBody())};
    if (objects[0] == nullptr || objects[1] == nullptr)
    {
        return;
    }
    float summedImpulse = 0.0f;
    for (int i = 0; i < impulse->count; ++i)
    {
        summedImpulse += impulse->normalImpulses[i];
    }
    // Two points with 2.0 and 1.8 sum to 3.8 and break, although neither would alone; a sum of
    // exactly 3.5 does not.
    if (summedImpulse <= BreakImpulse)
    {
        return;
    }
    for (const PhysicsObject* object : objects)
    {
        // Both items are judged by the same impulse, so one hit can queue breaking for both. An
        // item already marked as broken is passed over; the mark is not set here, because the
        // action is only queued.
        if ((object->flags & PhysicsObject::FlagBreakable) != 0 &&
            (object->stateFlags & PhysicsObject::StateBroken) == 0)
        {
            Action action(ActionType::BreakItem, object->handle);
            action.words[0].floatValue = 0.0f;
            action.words[1].floatValue = summedImpulse;
            ActionQueueUtils::Add(*queue, action);
        }
    }
}

} // namespace zq
