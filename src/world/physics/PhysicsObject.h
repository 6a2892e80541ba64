#pragma once

#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"

#include <cstdint>

class b2Body;
class b2Joint;

namespace zq
{

// A place where an item joins another: free, snapped while the player drags, or attached by a joint.
// Points of two items always refer to each other in pairs.
struct AttachmentPoint
{
    // Hook, hanging point and rope end tie with ropes; pipe ends snap to pipe ends.
    static constexpr int32_t KindHook = 1;
    static constexpr int32_t KindHangingPoint = 2;
    static constexpr int32_t KindRopeEnd = 4;
    static constexpr int32_t KindPipeEnd = 8;

    static constexpr int32_t StateFree = 0;
    static constexpr int32_t StateSnapped = 1;
    static constexpr int32_t StateAttached = 2;

    // Relative to the carrying body, before mirroring and rotation.
    Vec2 localPos;
    // Unit direction; pipe ends face outwards.
    Vec2 direction;
    int32_t kind;
    // Kinds this point pairs with.
    uint8_t acceptMask;
    // Index into the object's bodies of the body that carries the point.
    int32_t bodyIndex;
    // 1: attaches at any angle and by itself when a drag ends; 0: the two directions must align.
    uint8_t freeOrientation;
    int32_t state;
    // Slot index of the partner physics object, -1 none.
    int32_t partnerObject;
    int32_t partnerPoint;
    // Shared by both points of an attached pair; owned by the Box2D world.
    b2Joint* joint;

    AttachmentPoint();
};

// The physics side of one item: what every item shares (pose, mirroring, size, attachment points, flags)
// and the Box2D bodies built for it. Every body's user data points at its physics object; every
// fixture's user data is the number of the touchable part it belongs to, counted from 1 (0: none).
struct PhysicsObject
{
    static constexpr int MaxAttachments = 2;
    static constexpr int MaxParts = 3;
    static constexpr int MaxBodies = 16;

    // Bits of flags.
    static constexpr uint8_t FlagValid = 1 << 0;
    // Pose read back from body 0 after every step and interpolated for drawing.
    static constexpr uint8_t FlagMoving = 1 << 1;
    // The player can neither pick up nor move it.
    static constexpr uint8_t FlagFixed = 1 << 2;
    static constexpr uint8_t FlagFlippable = 1 << 3;
    static constexpr uint8_t FlagBreakable = 1 << 4;
    static constexpr uint8_t FlagMagnetic = 1 << 5;
    // A dart tip that hits it sticks in.
    static constexpr uint8_t FlagStickable = 1 << 6;
    // Removing the item puts one of its type back into the toolbox.
    static constexpr uint8_t FlagReturnsToToolbox = 1 << 7;

    // Bits of stateFlags.
    static constexpr uint8_t StateBroken = 1 << 0;
    // Displaced while a ghost copy marks its last valid place.
    static constexpr uint8_t StateGhost = 1 << 1;
    // This object is that copy; partner searches skip it.
    static constexpr uint8_t StateGhostCopy = 1 << 2;

    // Bits of each permissions byte.
    static constexpr uint8_t PermissionSelectable = 1 << 0;
    static constexpr uint8_t PermissionRotatable = 1 << 1;

    int32_t type;
    // Own slot in the collection.
    int32_t index;
    // The owning item, 0 none.
    Handle handle;
    uint8_t flags;
    uint8_t stateFlags;
    // Metres.
    Vec2 position;
    // Radians.
    float angle;
    // -1 mirrors the item; attachment points' local positions are multiplied by them.
    float mirrorX;
    float mirrorY;
    // The type's characteristic size in metres.
    float size;
    int32_t attachmentCount;
    AttachmentPoint attachments[MaxAttachments];
    // Touchable parts that permissions describes; part n holds the fixtures tagged n + 1.
    int32_t partCount;
    uint8_t permissions[MaxParts];
    int32_t bodyCount;
    // In creation order, body 0 first.
    b2Body* bodies[MaxBodies];

    // The default object that unused slots and templates start from.
    PhysicsObject();
};

} // namespace zq
