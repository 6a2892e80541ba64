/*
 * Carries out on a single item what the player or the physics does to it, choosing by item type
 * between a type's own helper and a general routine. In a drag, ManipulationStarted loosens
 * attachments, UpdatePos moves and snaps the item, and ManipulationEnded attaches it to what it
 * was placed near. An item is passed as two parts, the record with its type-specific data and the
 * physics object with position, bodies and attachment points; each can be found from the other
 * through the handle and the object index. Sounds are not played here but added to the action
 * queue.
 */
#include "world/items/GameItemUtils.h"

#include "world/base/Action.h"
#include "world/base/ActionQueueUtils.h"
#include "world/base/TimeUtils.h"
#include "world/base/math/GameMath.h"
#include "world/base/math/Random.h"
#include "world/items/ItemType.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"
#include "world/items/links/Scissors.h"
#include "world/items/links/ScissorsUtils.h"
#include "world/items/links/ZipLine.h"
#include "world/items/links/ZipLineUtils.h"
#include "world/items/machines/PaperPlaneUtils.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Slingshot.h"
#include "world/items/machines/SlingshotUtils.h"
#include "world/items/machines/Trapdoor.h"
#include "world/items/machines/TrapdoorLever.h"
#include "world/items/machines/TrapdoorUtils.h"
#include "world/items/machines/Truck.h"
#include "world/items/machines/TruckUtils.h"
#include "world/items/objects/Book.h"
#include "world/items/objects/BookUtils.h"
#include "world/items/objects/BoxingGlove.h"
#include "world/items/objects/BoxingGloveUtils.h"
#include "world/items/objects/Dart.h"
#include "world/items/objects/DartUtils.h"
#include "world/items/objects/DollUtils.h"
#include "world/items/objects/Helicopter.h"
#include "world/items/objects/HelicopterUtils.h"
#include "world/items/objects/PiggyBank.h"
#include "world/items/objects/PiggyBankUtils.h"
#include "world/records/AudioId.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <iterator>

namespace zq
{

namespace
{

// One kind of impact sound drowns the others beyond this many at once.
const int MaxQueuedSameSound = 10;
// A rope that cannot reach an attached point within 0.01 m lets go of it.
const float RopeReachSquared = 0.0001f;
// An item dragged this near a slingshot's pouch pulls it along.
const float PouchGripSquared = 0.01f;
// Given to SlingshotUtils::UpdatePos as the body index, as if the player had grabbed the pouch
// itself.
const int PouchBody = 1;
// The slowest stab still holds the dart a little.
const float MinStabStrength = 0.1f;

// A table row with type as the search key. FindSound stops at the first match, so a second row for
// the same type would have no effect.
struct ImpactSound
{
    ItemType::Enum type;
    int32_t sound;
    // Of the volume from the approach speed.
    float volume;
};

// The factor is multiplied by the loudness of the hit: a bucket hitting at speed 2.5 has loudness
// 0.5 and sounds at 0.5 * 0.5 = 0.25.
const ImpactSound ImpactSounds[] = {
    {ItemType::TennisBall, AudioId::TennisBallImpact, 1.0f},
    {ItemType::BowlingBall, AudioId::BowlingBallImpact, 1.0f},
    {ItemType::SoccerBall, AudioId::SoccerBallImpact, 1.0f},
    {ItemType::Bucket, AudioId::BucketImpact, 0.5f},
    {ItemType::MediumBox, AudioId::CardboardBoxImpact, 0.6f},
    {ItemType::SmallBox, AudioId::CardboardBoxImpact, 0.4f},
    {ItemType::Book, AudioId::BookImpact, 0.7f},
    {ItemType::BilliardsBall, AudioId::BilliardBallImpact, 1.0f},
    {ItemType::Skateboard, AudioId::SkateboardWheelImpact, 0.2f},
    {ItemType::Pinball, AudioId::PinballImpact, 1.0f},
    {ItemType::PaperPlane, AudioId::PaperPlaneImpact, 1.0f},
    {ItemType::HangingLamp, AudioId::LampImpact, 0.4f},
    {ItemType::LaundryBasket, AudioId::LaundryBasketImpact, 0.1f},
    {ItemType::RadioController, AudioId::RCRemoteImpact, 0.4f},
};

// Heavy vehicles only sound on a real crash.
const ImpactSound CrashSounds[] = {{ItemType::Truck, AudioId::TruckImpact, 1.0f},
                                   {ItemType::Helicopter, AudioId::HelicopterImpact, 1.0f}};

// The record has no type field; the type is part of the handle, so the handle must be set before
// any function here can work on the item.
ItemType::Enum TypeOf(const GameItem& item)
{
    return ItemType::FromHandle(item.handle);
}

// The cast is unchecked: the caller must have compared TypeOf with the matching type first, or the
// fields read belong to a different record layout.
template <typename Record> Record& As(GameItem& item)
{
    return *reinterpret_cast<Record*>(&item);
}

template <typename Record> const Record& As(const GameItem& item)
{
    return *reinterpret_cast<const Record*>(&item);
}

// Null for a type without a row, which lets the caller go on to the next table.
const ImpactSound* FindSound(const ImpactSound* begin, const ImpactSound* end, ItemType::Enum type)
{
    const ImpactSound* found =
        std::find_if(begin, end, [type](const ImpactSound& entry) { return entry.type == type; });
    return found != end ? found : nullptr;
}

// One impact sound per item per step, and not too many of one kind.
bool MayQueueSound(const ActionQueue& queue, Handle handle, int32_t sound)
{
    int sameSound = 0;
    for (int i = 0; i < queue.count; ++i)
    {
        const Action& action = queue.actions[i];
        if (action.type != ActionType::PlaySound)
        {
            continue;
        }
        // Whatever the sound was, an item with one in the queue gets no second, so a soft first
        // hit also keeps out a louder one that follows.
        if (action.handle == handle)
        {
            return false;
        }
        if (action.words[0].intValue == sound)
        {
            ++sameSound;
        }
    }
    // Ten queued actions with this sound refuse the eleventh.
    return sameSound < MaxQueuedSameSound;
}

void QueueSound(ActionQueue& queue, Handle handle, const Vec2& position, int32_t sound, float volume)
{
    Action action(ActionType::PlaySound, handle);
    action.position = position;
    // Word 0 holds the sound, which MayQueueSound reads back when it counts, and word 1 the
    // volume.
    action.words[0].intValue = sound;
    action.words[1].floatValue = volume;
    ActionQueueUtils::Add(queue, action);
}

// Looks at the index alone and gives null when it is out of range. It says nothing about whether
// the point is attached or only snapped, so callers test the state themselves.
PhysicsObject* GetPartnerObject(const AttachmentPoint& point, PhysicsObjectCollection& collection)
{
    return point.partnerObject >= 0 && point.partnerObject < collection.count
               ? &collection.objects[point.partnerObject]
               : nullptr;
}

// The ropes tied to a moved or turned item follow it; one that can no longer reach is let go.
void ApplyAttachedRopesRule(PhysicsObject& object, const HandleManager& handles,
                            PhysicsObjectCollection& collection)
{
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        const AttachmentPoint& point = object.attachments[i];
        PhysicsObject* partner = GetPartnerObject(point, collection);
        if (point.state != AttachmentPoint::StateAttached || partner == nullptr)
        {
            continue;
        }
        auto* partnerItem = static_cast<GameItem*>(handles.Get(partner->handle));
        if (partnerItem == nullptr)
        {
            continue;
        }
        // Asks the partner how near its end can come to the point on this item. The end is
        // numbered from one, so partner point 0 is end 1. Partners other than ropes return the
        // wanted position unchanged and therefore pass the test below.
        const Vec2 wanted = AttachmentUtils::GetPosWS(object, i);
        const Vec2 reached =
            GameItemUtils::GetConstrainedPos(*partnerItem, *partner, point.partnerPoint + 1, wanted);
        const float dx = reached.x - wanted.x;
        const float dy = reached.y - wanted.y;
        // A miss of 0.02 gives 0.0004 and the rope lets go; a miss of 0.005 gives 0.000025 and it
        // stays tied.
        if (dx * dx + dy * dy > RopeReachSquared)
        {
            AttachmentUtils::Detach(object, i, collection, handles);
        }
        else if (partner->type == ItemType::Rope)
        {
            RopeUtils::UpdatePosFromAttachedObjects(As<Rope>(*partnerItem), *partner, collection);
        }
    }
}

// Ropes stay tied to what the player drags; everything else lets go.
void DetachFromAllButRopes(PhysicsObject& object, const HandleManager& handles,
                           PhysicsObjectCollection& collection)
{
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        const AttachmentPoint& point = object.attachments[i];
        const PhysicsObject* partner = GetPartnerObject(point, collection);
        // A point that is attached but has no partner object is released as well. Points that are
        // only snapped are left alone here.
        if (point.state == AttachmentPoint::StateAttached &&
            (partner == nullptr || partner->type != ItemType::Rope))
        {
            AttachmentUtils::Detach(object, i, collection, handles);
        }
    }
}

// The dragged item's point and its partner pair up, after leaving whatever else either was snapped to.
void SnapTo(PhysicsObject& object, const SnapResult& snap, PhysicsObjectCollection& collection)
{
    PhysicsObject& partner = *snap.partnerObject;
    const AttachmentPoint& own = object.attachments[snap.pointIndex];
    // A point already snapped to this very partner point is kept, so dragging on within the same
    // snap does not undo the pair on each update.
    if (own.state == AttachmentPoint::StateSnapped &&
        (own.partnerObject != partner.index || own.partnerPoint != snap.partnerPoint))
    {
        AttachmentUtils::Unsnap(object, snap.pointIndex, collection);
    }
    // The partner's side needs its own test, because its point can be paired with a third item
    // while the dragged item's point is free.
    const AttachmentPoint& other = partner.attachments[snap.partnerPoint];
    if (other.state == AttachmentPoint::StateSnapped &&
        (other.partnerObject != object.index || other.partnerPoint != snap.pointIndex))
    {
        AttachmentUtils::Unsnap(partner, snap.partnerPoint, collection);
    }
    AttachmentUtils::Snap(object, snap.pointIndex, partner, snap.partnerPoint);
}

// Positions are shifted, not turned about the item.
void MoveBodies(PhysicsObject& object, const Vec2& displacement, float turn)
{
    // SetTransform places a body at once, without giving it speed. Box2D does not allow it during
    // a world step, so this must not be called from a contact callback.
    for (int i = 0; i < object.bodyCount; ++i)
    {
        b2Body* body = object.bodies[i];
        body->SetTransform(body->GetPosition() + b2Vec2(displacement.x, displacement.y),
                           body->GetAngle() + turn);
    }
}

// Ropes tied to a placed item are laid out again for where it now is.
void EndAttachedRopes(const PhysicsObject& object, WorldState& world)
{
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        const AttachmentPoint& point = object.attachments[i];
        PhysicsObject* partner = GetPartnerObject(point, world.physicsObjects);
        if (point.state != AttachmentPoint::StateAttached || partner == nullptr ||
            partner->type != ItemType::Rope)
        {
            continue;
        }
        // The record is looked up through its handle for each rope, since record addresses do not
        // outlast an insert or removal.
        if (auto* rope = static_cast<Rope*>(world.handleManager.Get(partner->handle)))
        {
            RopeUtils::ManipulationEnded(*rope, *partner, world.handleManager, world.physicsObjects);
        }
    }
}

// An item picked up from a slingshot's pouch pulls the pouch along while it stays near it.
void DragSlingshotPouch(const TouchState& touch, const HandleManager& handles,
                        PhysicsObjectCollection& collection, ActionQueue& queue)
{
    // An index outside the collection means that no slingshot is involved in this drag.
    if (touch.slingshotIndex < 0 || touch.slingshotIndex >= collection.count)
    {
        return;
    }
    PhysicsObject& object = collection.objects[touch.slingshotIndex];
    auto* slingshot = static_cast<Slingshot*>(handles.Get(object.handle));
    // The pointer was cast before the type was known, so it may only be used after this test.
    if (object.type != ItemType::Slingshot || slingshot == nullptr)
    {
        return;
    }
    const Vec2 pouch = SlingshotUtils::GetPouchPosWS(*slingshot, object);
    const float dx = pouch.x - touch.target.x;
    const float dy = pouch.y - touch.target.y;
    // The grip reaches 0.1 from the pouch: offsets of 0.08 and 0.05 give 0.0089 and pull it along.
    // The touch target is measured, not the position to which the item may have snapped.
    if (dx * dx + dy * dy < PouchGripSquared)
    {
        SlingshotUtils::UpdatePos(*slingshot, object, PouchBody, touch.target, queue);
    }
}

Vec2 BodyPosition(const b2Body* body)
{
    return {body->GetPosition().x, body->GetPosition().y};
}

} // namespace

Vec2 GameItemUtils::GetSelectedPos(const PhysicsObject& object, int bodyIndex)
{
    // Ropes and zip lines are handled by single bodies, so the selected body's own position
    // counts. Other types, and an index out of range, give the position of the whole object.
    const bool byEnd = object.type == ItemType::Rope || object.type == ItemType::ZipLine;
    if (byEnd && bodyIndex >= 0 && bodyIndex < object.bodyCount)
    {
        return BodyPosition(object.bodies[bodyIndex]);
    }
    return object.position;
}

void GameItemUtils::SetLoopingSoundHandle(GameItem& item, int soundHandle)
{
    // Other types have no place to keep the handle, so for them the call does nothing.
    if (TypeOf(item) == ItemType::RadioController)
    {
        As<RadioController>(item).loopSound = soundHandle;
    }
}

void GameItemUtils::CopySetUpData(GameItem& to, const GameItem& from)
{
    // Both records must be of the same type, as only the type of from is tested before both are
    // cast. The head is not copied, so to keeps its own handle and physics object index.
    switch (TypeOf(from))
    {
    case ItemType::Rope:
        As<Rope>(to).endOffset = As<Rope>(from).endOffset;
        break;
    case ItemType::ZipLine:
        As<ZipLine>(to).endOffset = As<ZipLine>(from).endOffset;
        break;
    case ItemType::Book:
        As<Book>(to).variant = As<Book>(from).variant;
        break;
    case ItemType::Slingshot:
        As<Slingshot>(to).pouch = As<Slingshot>(from).pouch;
        break;
    case ItemType::RadioController:
        As<RadioController>(to).linkedItem = As<RadioController>(from).linkedItem;
        break;
    default:
        break;
    }
}

// The handle is returned as stored, without looking it up, so the caller must still be ready for
// one that does not resolve. Types without a counterpart give 0.
Handle GameItemUtils::GetRelatedItem(const GameItem& item)
{
    switch (TypeOf(item))
    {
    case ItemType::Truck:
        return As<Truck>(item).controller;
    case ItemType::RadioController:
        return As<RadioController>(item).linkedItem;
    case ItemType::Trapdoor:
        return As<Trapdoor>(item).lever;
    case ItemType::TrapdoorLever:
        return As<TrapdoorLever>(item).trapdoor;
    case ItemType::Helicopter:
        return As<Helicopter>(item).controller;
    default:
        return 0;
    }
}

Vec2 GameItemUtils::GetSharpTipPoint(const PhysicsObject& object)
{
    if (object.type == ItemType::Dart)
    {
        return DartUtils::GetSharpTipPoint(object);
    }
    return object.position;
}

Vec2 GameItemUtils::GetMagneticCenter(const PhysicsObject& object)
{
    if (object.type == ItemType::Dart)
    {
        return DartUtils::GetMagneticCenter(object);
    }
    if (object.type == ItemType::PaperPlane)
    {
        return PaperPlaneUtils::GetMagneticCenter(object);
    }
    // Without physics there is no body to ask, and reading bodies[0] would be invalid.
    if (object.bodyCount == 0)
    {
        return object.position;
    }
    // Box2D's world centre is the centre of mass, which can differ from the object's position. For
    // items of several bodies just the first one counts.
    const b2Vec2& centre = object.bodies[0]->GetWorldCenter();
    return {centre.x, centre.y};
}

// The flag reaches the helicopter, trapdoor and truck; the other types handled here start the same
// way whatever its value.
void GameItemUtils::SetInitialState(GameItem& item, PhysicsObject&, bool flag)
{
    switch (TypeOf(item))
    {
    case ItemType::Book:
        BookUtils::SetInitialState(As<Book>(item));
        break;
    case ItemType::Dart:
        DartUtils::SetInitialState(As<Dart>(item));
        break;
    case ItemType::Helicopter:
        HelicopterUtils::SetInitialState(As<Helicopter>(item), flag);
        break;
    case ItemType::Trapdoor:
        TrapdoorUtils::SetInitialState(As<Trapdoor>(item), flag);
        break;
    case ItemType::Scissors:
        ScissorsUtils::SetInitialState(As<Scissors>(item));
        break;
    case ItemType::Truck:
        TruckUtils::SetInitialState(As<Truck>(item), flag);
        break;
    default:
        break;
    }
}

void GameItemUtils::AttachSharpObject(Handle sharp, int sharpBody, Handle target, int targetBody,
                                      const Vec2& point, float speed, const HandleManager& handles,
                                      PhysicsObjectCollection& collection, ActionQueue& queue)
{
    // Handles and indices are all resolved and range-checked before anything changes, so a stab
    // whose items or bodies cannot be found leaves the world and the queue untouched.
    const auto* sharpItem = static_cast<const GameItem*>(handles.Get(sharp));
    const auto* targetItem = static_cast<const GameItem*>(handles.Get(target));
    if (sharpItem == nullptr || targetItem == nullptr)
    {
        return;
    }
    // An item without a physics object has -1 here, which the range test below turns away.
    const int sharpSlot = sharpItem->physicsObjectIndex;
    const int targetSlot = targetItem->physicsObjectIndex;
    if (sharpSlot < 0 || sharpSlot >= collection.count || targetSlot < 0 || targetSlot >= collection.count)
    {
        return;
    }
    const PhysicsObject& sharpObject = collection.objects[sharpSlot];
    const PhysicsObject& targetObject = collection.objects[targetSlot];
    if (sharpBody < 0 || sharpBody >= sharpObject.bodyCount || targetBody < 0 ||
        targetBody >= targetObject.bodyCount)
    {
        return;
    }
    // A fast dart sticks firmly, a slow one turns easily.
    const float strength = std::clamp(speed / 5.0f, MinStabStrength, 1.0f);
    // A pin at the point of the stab about which the dart can turn. The motor aims for speed 0, so
    // it acts as friction that resists turning up to the maximum torque.
    b2RevoluteJointDef def;
    // Initialize converts the world point into local anchors using where the bodies are now, so
    // point must belong to their present positions.
    def.Initialize(sharpObject.bodies[sharpBody], targetObject.bodies[targetBody], b2Vec2(point.x, point.y));
    // Box2D by default stops jointed bodies from colliding with each other; without this the dart
    // could swing through its target.
    def.collideConnected = true;
    def.enableLimit = false;
    def.enableMotor = true;
    def.motorSpeed = 0.0f;
    // Speed 2.5 gives strength 0.5 and a torque of 4 * 0.25 = 1. From speed 5 on it is 4, and at
    // 0.5 or less it stays at 0.04.
    def.maxMotorTorque = 4.0f * strength * strength;
    // The world owns the joint and destroys it along with either body, so no pointer is kept. As
    // joints cannot be created during a world step, the call has to come outside of one.
    sharpObject.bodies[sharpBody]->GetWorld()->CreateJoint(&def);
    // Skips MayQueueSound, so the stab is heard even if the dart already has an impact sound in
    // the queue.
    QueueSound(queue, sharp, point, AudioId::DartImpact, strength);
}

// Dolls and boxing gloves choose their sounds themselves, by the body that was hit. Any other type
// is looked up in the impact table, then the crash table, then tested for the bouncy ball; if
// nothing matches, sound stays -1 and the hit is silent.
void GameItemUtils::HandleCollisionSounds(const GameItem& item, const PhysicsObject& object, int bodyIndex,
                                          float approachSpeed, ActionQueue& queue)
{
    const ItemType::Enum type = TypeOf(item);
    switch (type)
    {
    case ItemType::Doll:
        DollUtils::HandleCollisionSounds(object, bodyIndex, approachSpeed, queue);
        return;
    case ItemType::BoxingGlove:
        BoxingGloveUtils::HandleCollisionSounds(As<BoxingGlove>(item), object, bodyIndex, approachSpeed,
                                                queue);
        return;
    default:
        break;
    }
    // Speed 1 gives 0.2; speeds under 0.5 are held at 0.1 and those over 5 at 1.
    const float loudness = std::clamp(approachSpeed / 5.0f, 0.1f, 1.0f);
    int32_t sound = -1;
    float volume = 0.0f;
    if (const ImpactSound* impact = FindSound(std::begin(ImpactSounds), std::end(ImpactSounds), type))
    {
        sound = impact->sound;
        volume = impact->volume * loudness;
    }
    else if (const ImpactSound* crash = FindSound(std::begin(CrashSounds), std::end(CrashSounds), type))
    {
        sound = crash->sound;
        // Uses a scale of its own, without the lower limit of loudness: 0 up to speed 1, 0.5 at
        // 2.5 and full volume from 4 on.
        volume = std::clamp((approachSpeed - 1.0f) / 3.0f, 0.0f, 1.0f);
    }
    else if (type == ItemType::BouncyBall)
    {
        Random random;
        // The step through int64 matters for a time too large for int32, which must not be
        // converted to it directly. Hits whose time has the same whole part get the same seed and
        // so the same sound.
        random.SetSeed(static_cast<int32_t>(static_cast<int64_t>(TimeUtils::GetAbsoluteTime())));
        // Relies on the bouncy ball sounds having consecutive ids starting at BouncyBallImpact1.
        sound = AudioId::BouncyBallImpact1 + random.GetInt(0, 2);
        volume = loudness;
    }
    // The scan of the whole queue comes last, so it is skipped for hits that would be silent
    // anyway.
    if (sound < 0 || volume < Epsilon || !MayQueueSound(queue, item.handle, sound))
    {
        return;
    }
    QueueSound(queue, item.handle, object.position, sound, volume);
}

void GameItemUtils::Break(GameItem& item, PhysicsObject& object, const Vec2& impact, ActionQueue& queue)
{
    if ((object.stateFlags & PhysicsObject::StateBroken) != 0)
    {
        return;
    }
    // Set before the type's own code runs, so that a further hit stops at the test above and the
    // item breaks once. Types other than the piggy bank get the flag and nothing more.
    object.stateFlags = static_cast<uint8_t>(object.stateFlags | PhysicsObject::StateBroken);
    if (TypeOf(item) == ItemType::PiggyBank)
    {
        PiggyBankUtils::Break(As<PiggyBank>(item), object, impact, queue);
    }
}

void GameItemUtils::AttachmentChanged(GameItem& item, PhysicsObject& object, int pointIndex,
                                      PhysicsObjectCollection& collection)
{
    // Ropes are the one type told about a changed attachment; for the others the call has no
    // effect.
    if (TypeOf(item) == ItemType::Rope)
    {
        RopeUtils::AttachmentChanged(As<Rope>(item), object, pointIndex, collection);
    }
}

void GameItemUtils::ManipulationStarted(GameItem& item, PhysicsObject& object, int bodyIndex,
                                        const HandleManager& handles, PhysicsObjectCollection& collection)
{
    // A rope needs to know which of its bodies was grabbed; for other items the body makes no
    // difference to what lets go.
    if (TypeOf(item) == ItemType::Rope)
    {
        RopeUtils::ManipulationStarted(object, bodyIndex, collection, handles);
    }
    else
    {
        DetachFromAllButRopes(object, handles, collection);
    }
}

void GameItemUtils::UpdatePos(GameItem& item, PhysicsObject& object, const TouchState& touch, bool allowSnap,
                              const HandleManager& handles, PhysicsObjectCollection& collection,
                              ActionQueue& queue)
{
    // The three types that return early have their own way of moving: they do not take over the
    // target angle, look for snaps or pull a slingshot's pouch.
    switch (TypeOf(item))
    {
    case ItemType::Slingshot:
        SlingshotUtils::UpdatePos(As<Slingshot>(item), object, touch.bodyIndex, touch.target, queue);
        return;
    case ItemType::Rope:
        // With no drag velocity the rope is not moved at all, even if the target differs.
        if (touch.dragVelocity.x != 0.0f || touch.dragVelocity.y != 0.0f)
        {
            RopeUtils::UpdatePos(As<Rope>(item), object, touch.bodyIndex, touch.target, touch.dragVelocity,
                                 touch.ropeEnd, collection);
        }
        return;
    case ItemType::ZipLine:
        ZipLineUtils::UpdatePos(As<ZipLine>(item), object, touch.bodyIndex, touch.target, collection);
        // The zip line has moved by now, so the ropes tied to it are tested against its new
        // position.
        ApplyAttachedRopesRule(object, handles, collection);
        return;
    default:
        break;
    }

    // Kept because the object is changed first and the bodies are then moved by the difference.
    const Vec2 oldPosition = object.position;
    const float oldAngle = object.angle;
    // Set before the snap is calculated; the snap's angle is later added to it as a correction.
    object.angle = touch.targetAngle;
    // The grabbed body stays under the finger.
    const bool grabbed = touch.bodyIndex >= 0 && touch.bodyIndex < object.bodyCount;
    const Vec2 grabbedPos = grabbed ? BodyPosition(object.bodies[touch.bodyIndex]) : object.position;
    // With the object at (2, 1), the grabbed body at (3, 1) and the finger at (5, 4), the object's
    // target is (4, 4). It moves by (2, 3), which takes the body to (5, 4).
    const Vec2 target = {touch.target.x - grabbedPos.x + object.position.x,
                         touch.target.y - grabbedPos.y + object.position.y};

    SnapResult snap;
    AttachmentUtils::CalculateSnap(snap, object, target, target, 1.1f * object.size);
    // Pipes join only where the player may join them.
    const bool dropped = snap.snapped != 0 && !allowSnap &&
                         object.attachments[snap.pointIndex].kind == AttachmentPoint::KindPipeEnd;
    if (snap.snapped != 0 && !dropped)
    {
        SnapTo(object, snap, collection);
    }
    else
    {
        // No snap, or one that was dropped: the result is overwritten with the plain target and no
        // correction, so the lines below serve both cases.
        snap.position = target;
        snap.angle = 0.0f;
        // Pairs formed earlier in the drag would otherwise remain after the item has moved away
        // from its partner.
        AttachmentUtils::UnsnapAllNotAttached(object, collection);
    }

    object.position = snap.position;
    object.angle += snap.angle;
    MoveBodies(object, {object.position.x - oldPosition.x, object.position.y - oldPosition.y},
               object.angle - oldAngle);
    // Must follow the move, since the rule measures from where the item's attachment points now
    // are. Ropes that are too short come off here.
    ApplyAttachedRopesRule(object, handles, collection);
    DragSlingshotPouch(touch, handles, collection, queue);
}

void GameItemUtils::UpdateAngle(GameItem& item, PhysicsObject& object, float angle,
                                const HandleManager& handles, PhysicsObjectCollection& collection)
{
    const float turn = angle - object.angle;
    object.angle = angle;
    // A rope only stores the angle; its bodies stay where they are.
    if (TypeOf(item) == ItemType::Rope)
    {
        return;
    }
    for (int i = 0; i < object.bodyCount; ++i)
    {
        b2Body* body = object.bodies[i];
        const Vec2 bodyPos = BodyPosition(body);
        // Unlike in MoveBodies, each body also travels around the object's position. For a half
        // turn, a body at offset (1, 0) ends up at (-1, 0).
        const Vec2 offset = Rotate(turn, {bodyPos.x - object.position.x, bodyPos.y - object.position.y});
        body->SetTransform(b2Vec2(object.position.x + offset.x, object.position.y + offset.y),
                           body->GetAngle() + turn);
    }
    ApplyAttachedRopesRule(object, handles, collection);
}

void GameItemUtils::ManipulationEnded(GameItem& item, PhysicsObject& object, WorldState& world)
{
    // Nothing ends under the floor line.
    object.position.y = std::max(object.position.y, 0.0f);
    switch (TypeOf(item))
    {
    case ItemType::Rope:
        RopeUtils::ManipulationEnded(As<Rope>(item), object, world.handleManager, world.physicsObjects);
        return;
    case ItemType::Trapdoor:
        TrapdoorUtils::ManipulationEnded(As<Trapdoor>(item), object, world);
        return;
    case ItemType::ZipLine:
        ZipLineUtils::ManipulationEnded(As<ZipLine>(item), object, world.handleManager, world.physicsObjects);
        // The zip line finishes its own placing first, so neighbours are sought from where it
        // finally lies.
        AttachmentUtils::AttachToNearbyItems(object, world.physicsObjects, world.handleManager);
        return;
    case ItemType::Truck:
        // Placing a truck adds its remote, which moves the records: item is stale from here on.
        TruckUtils::ManipulationEnded(As<Truck>(item), object, world);
        // This call and the next take the physics object and not the record, so they can still run
        // although item is stale.
        EndAttachedRopes(object, world);
        AttachmentUtils::AttachToNearbyItems(object, world.physicsObjects, world.handleManager);
        return;
    case ItemType::Helicopter:
        // Placing the helicopter adds its remote, which moves the records: item is stale from here on.
        HelicopterUtils::ManipulationEnded(As<Helicopter>(item), object, world);
        // The shared ending does not touch item, which is what makes falling through possible
        // here.
        [[fallthrough]];
    default:
        EndAttachedRopes(object, world);
        AttachmentUtils::AttachToNearbyItems(object, world.physicsObjects, world.handleManager);
        return;
    }
}

void GameItemUtils::SetPos(GameItem&, PhysicsObject& object, const Vec2& position)
{
    // The bodies go first because the displacement comes from the old position; with the two lines
    // swapped it would be zero and the bodies would stay behind. Neither snaps nor tied ropes are
    // updated.
    MoveBodies(object, {position.x - object.position.x, position.y - object.position.y}, 0.0f);
    object.position = position;
}

Vec2 GameItemUtils::GetConstrainedPos(GameItem& item, PhysicsObject& object, int end, const Vec2& position)
{
    if (TypeOf(item) == ItemType::Rope)
    {
        return RopeUtils::GetConstrainedPos(As<Rope>(item), object, end, position);
    }
    // Other types set no limit. ApplyAttachedRopesRule takes the unchanged position as reached and
    // keeps the attachment.
    return position;
}

void GameItemUtils::Flip(GameItem& item, PhysicsObject& object, const HandleManager& handles,
                         PhysicsObjectCollection& collection, ActionQueue& queue)
{
    // Scissors turn over instead: their blades are not symmetric.
    if (TypeOf(item) == ItemType::Scissors)
    {
        // Half a turn replaces mirroring, so mirrorX and the attachments stay as they are.
        object.angle += Pi;
        ScissorsUtils::UpdateAngle(As<Scissors>(item), object);
        return;
    }
    // The copy keeps the attachments as they were, for the sound comparison at the end. Its body
    // pointers must not be used once the physics has been rebuilt.
    const PhysicsObject before = object;
    AttachmentUtils::RemoveAllAttachments(object, collection, handles);
    object.mirrorX = -object.mirrorX;
    if (object.bodyCount > 0)
    {
        // Fetched before the physics is destroyed, because the world is reached through one of the
        // bodies. Box2D shapes cannot be mirrored in place, so the bodies are built anew from the
        // changed mirrorX. An object without bodies just changes its sign.
        b2World& world = *object.bodies[0]->GetWorld();
        PhysicsObjectUtils::DestroyPhysics(object);
        PhysicsObjectUtils::CreatePhysics(object, world, handles, PhysicsMode::SetUp);
    }
    AttachmentUtils::PlayAttachmentSounds(object, before, queue);
}

} // namespace zq
