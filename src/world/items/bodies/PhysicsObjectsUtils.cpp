/*
 * Manages the packed array of physics objects and prepares the templates its entries are copied
 * from. InitializePhysicsObjectTemplates measures item sizes from the sprite frames, then fills in
 * types, flags, attachment points and touchable parts; it has to succeed before Add can give
 * useful objects. Add copies a template into the first free slot. Remove closes the gap with the
 * last object and repairs the references to it held by its bodies, its item and its attachment
 * partners, so a slot number is not a lasting name for an object.
 */
#include "world/items/bodies/PhysicsObjectsUtils.h"
#include "world/base/Field.h"
#include "world/base/math/GameMath.h"
#include "world/items/GameItem.h"
#include "world/items/bodies/PhysicsObjectTemplates.h"
#include <algorithm>
#include <box2d/b2_body.h>
#include <cmath>
namespace zq
{
namespace
{
// The highest frame index the templates are measured from.
const int LastMeasuredFrame = 144;
// Half the extent, less one pixel of border on each side, at 3.41 metres per 1024 pixels.
float HalfExtentSize(float extent)
{
    // An extent of 102 pixels gives 100, then 50, then 50 * 3.41 / 1024, about 0.1665 m. The
    // absolute value lets a rectangle run in either direction, and an extent under 2 pixels gives
    // zero or less, which Checked refuses.
    float size = std::trunc(std::fabs(extent) - 2.0f);
    size = size * 0.5f;
    size = size * Field::Width;
    return size * (1.0f / 1024.0f);
}
// Item sizes measured from the sprite frames. A frame of a few pixels would give an item too small to
// build bodies from (a size of 0 gives poses that are not numbers), so such a frame list is refused.
class FrameSizes
{
public:
    // Keeps a reference to the frame list, which must outlive this object. The index is not
    // checked when measuring, so the caller makes sure first that the list is long enough.
    explicit FrameSizes(const CountedArray<Frame>& frameList) : frames(frameList), usable(true) {}
    float Width(int index)
    {
        const Rect& rect = frames.elements[index].rect;
        return Checked(HalfExtentSize(rect.right - rect.left));
    }
    float Height(int index)
    {
        const Rect& rect = frames.elements[index].rect;
        return Checked(HalfExtentSize(rect.top - rect.bottom));
    }
    // Every size measured so far is large enough; the smallest real one is 0.025 m.
    bool AllUsable() const { return usable; }

private:
    // The smallest extent that passes is 9 pixels: 7 * 0.5 * 3.41 / 1024 is about 0.0117, while 8
    // pixels give just under 0.01.
    static constexpr float MinSize = 0.01f;
    float Checked(float size)
    {
        // Once false it stays false, so one query after all measurements covers them all. A size
        // that is not a number fails the comparison and is refused as well.
        usable = usable && size >= MinSize;
        return size;
    }
    const CountedArray<Frame>& frames;
    bool usable;
};
struct TemplateRow
{
    ItemType::Enum type;
    // Besides the valid bit.
    uint8_t flags;
    float size;
};
// Differs from Moving only by the missing FlagMoving. A row that should not return to the toolbox,
// such as the radio controller's or the trapdoor lever's, spells out its flags instead.
const uint8_t Static = PhysicsObject::FlagReturnsToToolbox;
const uint8_t Moving = PhysicsObject::FlagReturnsToToolbox | PhysicsObject::FlagMoving;
// Kinds are bits, so acceptMask can name several at once. The pairs below are mutual: a rope end
// accepts hooks and hanging points, and each of those accepts rope ends. The point sits on the
// object's first body unless the caller changes bodyIndex.
AttachmentPoint MakePoint(Vec2 localPos, Vec2 direction, int32_t kind, uint8_t acceptMask,
                          bool freeOrientation)
{
    AttachmentPoint point;
    point.localPos = localPos;
    point.direction = direction;
    point.kind = kind;
    point.acceptMask = acceptMask;
    point.bodyIndex = 0;
    point.freeOrientation = freeOrientation ? 1 : 0;
    return point;
}
// A point that ropes tie to.
AttachmentPoint HangingPoint(Vec2 localPos, Vec2 direction)
{
    return MakePoint(localPos, direction, AttachmentPoint::KindHangingPoint, AttachmentPoint::KindRopeEnd,
                     true);
}
void SetPoints(PhysicsObject& object, const AttachmentPoint& first)
{
    object.attachmentCount = 1;
    object.attachments[0] = first;
}
void SetPoints(PhysicsObject& object, const AttachmentPoint& first, const AttachmentPoint& second)
{
    object.attachmentCount = 2;
    object.attachments[0] = first;
    object.attachments[1] = second;
}
// Reads the sizes of the pipes and the truck from the templates, so it must run after the rows
// have been copied in; otherwise those points would be placed from the default size.
void SetAttachmentPoints(PhysicsObject* templates)
{
    SetPoints(templates[ItemType::Balloon], HangingPoint({0.0f, -0.25f}, {0.0f, -1.0f}));
    SetPoints(templates[ItemType::Bucket], HangingPoint({0.0f, 0.26f}, {0.0f, 1.0f}));
    SetPoints(templates[ItemType::Hook], MakePoint({0.0f, -0.03f}, {0.0f, -1.0f}, AttachmentPoint::KindHook,
                                                   AttachmentPoint::KindRopeEnd, true));
    // Both ends of the rope start from the same point at the origin, as the template knows nothing
    // of where the ends will lie.
    const AttachmentPoint ropeEnd =
        MakePoint({0.0f, 0.0f}, {1.0f, 0.0f}, AttachmentPoint::KindRopeEnd,
                  AttachmentPoint::KindHook | AttachmentPoint::KindHangingPoint, true);
    SetPoints(templates[ItemType::Rope], ropeEnd, ropeEnd);
    const float pipe = templates[ItemType::Pipe].size;
    // The ends lie just outside the pipe and face away from it: a size of 0.2 puts them at x =
    // 0.2051 and x = -0.2051. Pipe ends have a fixed orientation, unlike the points ropes tie to.
    SetPoints(templates[ItemType::Pipe],
              MakePoint({pipe + 0.0051f, 0.0f}, {1.0f, 0.0f}, AttachmentPoint::KindPipeEnd,
                        AttachmentPoint::KindPipeEnd, false),
              MakePoint({-pipe - 0.0051f, 0.0f}, {-1.0f, 0.0f}, AttachmentPoint::KindPipeEnd,
                        AttachmentPoint::KindPipeEnd, false));
    const float bend = templates[ItemType::Pipe90].size;
    // One end opens upwards and the other to the left. For a size of 0.1 they lie at (0.044,
    // 0.0967) and (-0.0985, -0.042), so the two must be changed with the bend's shape.
    SetPoints(templates[ItemType::Pipe90],
              MakePoint({0.44f * bend, 0.967f * bend}, {0.0f, 1.0f}, AttachmentPoint::KindPipeEnd,
                        AttachmentPoint::KindPipeEnd, false),
              MakePoint({-0.985f * bend, -0.42f * bend}, {-1.0f, 0.0f}, AttachmentPoint::KindPipeEnd,
                        AttachmentPoint::KindPipeEnd, false));
    SetPoints(templates[ItemType::Doll], HangingPoint({-0.06f, -0.01f}, {1.0f, 0.0f}));
    SetPoints(templates[ItemType::HangingLamp], HangingPoint({0.0f, 0.2f}, {1.0f, 0.0f}));
    SetPoints(templates[ItemType::Truck],
              HangingPoint({-templates[ItemType::Truck].size, -0.02f}, Normalize({-1.0f, -1.0f})));
    SetPoints(templates[ItemType::Helicopter], HangingPoint({-0.09f, -0.084f}, {0.0f, -1.0f}));
    AttachmentPoint trolley = HangingPoint({0.0f, -0.17f}, {0.0f, -1.0f});
    // The rope hangs from the third body of the zip line, so ZipLineUtils has to add that body
    // third.
    trolley.bodyIndex = 2;
    SetPoints(templates[ItemType::ZipLine], trolley);
}
// Touchable parts beyond the first, and parts whose picking shows no rotation ring.
void SetParts(PhysicsObject* templates)
{
    // The complement is computed as an int, hence the cast back to the width of the permission
    // bytes.
    const uint8_t notRotatable = static_cast<uint8_t>(~PhysicsObject::PermissionRotatable);
    PhysicsObject& rope = templates[ItemType::Rope];
    rope.partCount = 3;
    // Clears the bit in every entry of the array, not just in the three parts in use.
    for (uint8_t& permission : rope.permissions)
    {
        permission &= notRotatable;
    }
    templates[ItemType::Slingshot].partCount = 2;
    // Only the second part loses its ring; the first keeps the default permissions.
    templates[ItemType::Slingshot].permissions[1] &= notRotatable;
    templates[ItemType::ZipLine].partCount = 2;
    templates[ItemType::ZipLine].permissions[0] &= notRotatable;
    templates[ItemType::ZipLine].permissions[1] &= notRotatable;
    templates[ItemType::FishBowl].permissions[0] &= notRotatable;
    templates[ItemType::GoalStar].permissions[0] &= notRotatable;
}
} // namespace
// Returns the new slot, or -1 with the collection unchanged when it is full or the type is out of
// range. ItemType::None is accepted and yields a default object. The caller still has to set the
// pose and create the bodies.
int PhysicsObjectsUtils::Add(PhysicsObjectCollection& collection, ItemType::Enum type)
{
    if (collection.count >= PhysicsObjectCollection::MaxObjects || type < ItemType::None ||
        type >= ItemType::Count)
    {
        return -1;
    }
    const int slot = collection.count;
    collection.objects[slot] = PhysicsObjectTemplates[type];
    // The template's index belongs to no slot, so it is replaced after the copy.
    collection.objects[slot].index = slot;
    ++collection.count;
    // A high-water mark: Remove lowers count but leaves this as it is.
    collection.used = std::max(collection.used, collection.count);
    return slot;
}
// With five objects, removing slot 1 moves object 4 into slot 1 and leaves four. A loop that
// removes while going upwards must therefore look at the same slot again. The bodies of the
// removed object are not destroyed here, so DestroyPhysics has to come first, while its pointers
// can still be reached. A slot out of range is ignored.
void PhysicsObjectsUtils::Remove(int slot, PhysicsObjectCollection& collection, const HandleManager& handles)
{
    const int last = collection.count - 1;
    if (slot < 0 || slot > last)
    {
        return;
    }
    if (slot != last)
    {
        PhysicsObject& moved = collection.objects[slot];
        moved = collection.objects[last];
        moved.index = slot;
        for (int i = 0; i < moved.bodyCount; ++i)
        {
            // The bodies still point at the object's old place in the array; without this,
            // GetPhysicsObject would return an entry that is no longer in use.
            moved.bodies[i]->GetUserData().pointer = reinterpret_cast<uintptr_t>(&moved);
        }
        // A handle of 0 means that no item owns the object. Otherwise the item finds its object by
        // slot, so its index must follow the move.
        if (moved.handle != 0)
        {
            auto* item = static_cast<GameItem*>(handles.Get(moved.handle));
            if (item != nullptr)
            {
                item->physicsObjectIndex = slot;
            }
        }
        for (int i = 0; i < moved.attachmentCount; ++i)
        {
            // Links are stored on both sides. The moved object's own side travels with the copy,
            // but the partner still names the old slot and is corrected here. The range checks
            // skip partner indices that do not lead to a real point.
            const AttachmentPoint& point = moved.attachments[i];
            if (point.state != AttachmentPoint::StateFree && point.partnerObject >= 0 &&
                point.partnerObject < collection.count && point.partnerPoint >= 0 &&
                point.partnerPoint < PhysicsObject::MaxAttachments)
            {
                collection.objects[point.partnerObject].attachments[point.partnerPoint].partnerObject = slot;
            }
        }
    }
    --collection.count;
}
// On failure it returns false and leaves the templates as they were, because everything is
// measured and checked before the first one is written. It may be called again with another frame
// list.
bool PhysicsObjectsUtils::InitializePhysicsObjectTemplates(const CountedArray<Frame>& frames)
{
    // The highest index used below is 144, so at least 145 frames are needed. A row measuring a
    // later frame must raise LastMeasuredFrame too, as this is the only bounds check.
    if (frames.elements == nullptr || frames.count <= LastMeasuredFrame)
    {
        return false;
    }
    FrameSizes sizes(frames);
    // Each size is half an extent in metres, and the factors shrink or stretch the physical shape
    // against its picture: a frame 102 pixels wide with 0.98 gives about 0.163. Fixed sizes, among
    // them the 0 of the world bound and the return area, bypass the check in FrameSizes, which
    // also looks at a measurement before its factor is applied.
    const TemplateRow rows[] = {
        {ItemType::Shelf, Static | PhysicsObject::FlagStickable, sizes.Width(112) * 0.98f},
        {ItemType::TennisBall, Moving, sizes.Width(138) * 0.98f},
        {ItemType::BowlingBall, Moving, sizes.Width(12)},
        {ItemType::SoccerBall, Moving, sizes.Width(121) * 1.05f},
        {ItemType::Balloon, Moving, sizes.Width(1)},
        {ItemType::Scissors, Static | PhysicsObject::FlagFlippable, sizes.Width(107)},
        {ItemType::Bucket, Moving, sizes.Width(26) * 0.9f},
        {ItemType::Hook, Static, sizes.Width(57)},
        {ItemType::Rope, Moving, 0.03f},
        {ItemType::MediumBox, Moving | PhysicsObject::FlagStickable, sizes.Width(30) * 0.9f},
        {ItemType::SmallBox, Moving | PhysicsObject::FlagStickable, sizes.Width(31) * 0.9f},
        {ItemType::FishBowl, Moving, sizes.Width(42) * 0.95f},
        {ItemType::PiggyBank, Moving | PhysicsObject::FlagBreakable, sizes.Width(74) * 0.9f},
        {ItemType::BoxingGlove, Static | PhysicsObject::FlagFlippable, 0.2f},
        {ItemType::Book, Moving | PhysicsObject::FlagStickable, sizes.Height(7)},
        {ItemType::BilliardsBall, Moving, 0.056611f},
        {ItemType::Pipe, Static, sizes.Width(79) * 0.97f},
        {ItemType::Pipe90, Static, sizes.Width(80) * 0.97f},
        {ItemType::Doll, Moving | PhysicsObject::FlagFlippable | PhysicsObject::FlagStickable, 0.15f},
        {ItemType::Skateboard, Moving | PhysicsObject::FlagFlippable, sizes.Width(113)},
        {ItemType::Pulley, Static, sizes.Width(88)},
        {ItemType::Seesaw, Static, 2.0f * sizes.Width(108)},
        {ItemType::GoalStar, Static, sizes.Width(125) * 0.91f},
        {ItemType::Billboard, Static, 0.2f},
        {ItemType::Magnet, Static | PhysicsObject::FlagFlippable, sizes.Width(62)},
        {ItemType::Pinball, Moving | PhysicsObject::FlagMagnetic, 0.048286f},
        {ItemType::PaperPlane,
         Moving | PhysicsObject::FlagFlippable | PhysicsObject::FlagMagnetic | PhysicsObject::FlagStickable,
         sizes.Width(73)},
        {ItemType::Spring, Moving, sizes.Height(123)},
        {ItemType::Dart, Moving | PhysicsObject::FlagFlippable | PhysicsObject::FlagMagnetic,
         sizes.Width(33)},
        {ItemType::HangingLamp, Moving | PhysicsObject::FlagStickable, sizes.Width(59)},
        {ItemType::WorldBound, Static | PhysicsObject::FlagStickable, 0.0f},
        {ItemType::LaundryBasket, Moving, sizes.Width(61)},
        {ItemType::Bumper, Static, sizes.Width(28)},
        {ItemType::Slingshot, Static | PhysicsObject::FlagFlippable, sizes.Height(118)},
        {ItemType::Truck, Moving | PhysicsObject::FlagFlippable, sizes.Width(94) + 0.0399609f},
        {ItemType::RadioController, PhysicsObject::FlagMoving, sizes.Width(90)},
        {ItemType::Trapdoor, Static, 2.0f * (sizes.Width(144) + sizes.Width(140))},
        {ItemType::TrapdoorLever, 0, sizes.Height(141)},
        {ItemType::Helicopter, Moving | PhysicsObject::FlagFlippable, 0.225f},
        {ItemType::ReturnItemArea, Static, 0.0f},
        {ItemType::BouncyBall, Moving, 0.04f},
        {ItemType::ZipLine, Static, 1.0f},
    };
    // Has to come after the table, since the measuring happens while the rows are initialised.
    if (!sizes.AllUsable())
    {
        return false;
    }
    // Resets every entry, so a second call leaves no points or permissions from the first, and
    // types without a row stay default objects without the valid flag.
    for (PhysicsObject& object : PhysicsObjectTemplates)
    {
        object = PhysicsObject();
    }
    for (const TemplateRow& row : rows)
    {
        PhysicsObject& object = PhysicsObjectTemplates[row.type];
        object.type = row.type;
        object.flags = static_cast<uint8_t>(PhysicsObject::FlagValid | row.flags);
        object.size = row.size;
    }
    // A quarter turn clockwise, so a new dart starts out upright and not along its own x axis.
    PhysicsObjectTemplates[ItemType::Dart].angle = -0.5f * Pi;
    // Both calls follow the loop above, because the reset would wipe their work and the first one
    // needs the sizes.
    SetAttachmentPoints(PhysicsObjectTemplates);
    SetParts(PhysicsObjectTemplates);
    return true;
}
} // namespace zq
