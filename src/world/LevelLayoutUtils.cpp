/*
 * Moves a level between three forms: a dictionary in a file, a LevelLayout record and the live
 * GameState. Loading reads the dictionary into a layout, converts older item formats, validates it
 * and lets GameStateUtils::CreateNew call Apply to fill the world; saving goes the other way,
 * through Get and GetDictionary. IsValid guards both the loaders and Apply, because later code
 * uses the layout's counts, types and partner indexes to index arrays. Attachments name their
 * partners by position in the item list, while links and goals name items by handle, so item order
 * and handles must both survive the trip.
 */
#include "world/LevelLayoutUtils.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/base/ActionQueue.h"
#include "world/base/TextFieldUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectTemplates.h"
#include "world/items/bodies/WorldBound.h"
#include "world/items/bodies/WorldBoundUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/ZipLine.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Slingshot.h"
#include "world/items/machines/Trapdoor.h"
#include "world/items/machines/TrapdoorLever.h"
#include "world/items/machines/Truck.h"
#include "world/items/objects/Billboard.h"
#include "world/items/objects/Book.h"
#include "world/items/objects/Helicopter.h"
#include "world/progress/SerializationUtils.h"
#include "world/records/Toolbox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace zq
{

namespace
{

// A handle keeps its item type in the bits from 26 up and its slot in the low 12 bits, which
// allows 4096 slots. The shift must agree with ItemType::FromHandle.
constexpr uint32_t HandleTypeShift = 26;
constexpr uint32_t HandleSlotMask = 0xFFF;
constexpr int32_t RetiredRadioControllerType = 40;
constexpr int32_t FirstVersionWithoutConversion = 7;
// The goal of a version 4 layout stays in its old form in the layout itself; only Apply converts
// it, in the copy held by the level info.
constexpr int32_t VersionWithOldGoalPairs = 4;
// The same number as the containment goal in the goal test, where items holds the container and
// secondItems its content.
constexpr int32_t GoalTypeItemPairs = 7;

bool IsItemType(int type)
{
    // Both ends are excluded: None is no item, and Count is one past the last. PointCountOf relies
    // on this test having passed before it indexes the templates by type.
    return type > ItemType::None && type < ItemType::Count;
}

Handle WithType(Handle handle, int type)
{
    // The mask is 0x03FFFFFF, which clears the old type and keeps the slot and the bits between.
    // For example, 0xA0000005, of type 40, with the new type 3 becomes 0x0C000005.
    return (handle & ((1u << HandleTypeShift) - 1)) | static_cast<uint32_t>(type) << HandleTypeShift;
}

template <typename Record> Record& RecordOf(GameItem& item)
{
    // The cast checks nothing. The caller must choose Record from the type in the item's handle,
    // as the two switches below do; a wrong record type would read or write another type's fields.
    return *reinterpret_cast<Record*>(&item);
}

template <typename Record> const Record& RecordOf(const GameItem& item)
{
    return *reinterpret_cast<const Record*>(&item);
}

// Per-type data between item records and layout items

void ReadItemData(LevelLayoutItem& out, const GameItem& item)
{
    // The opposite of WriteItemData: a type handled in one needs the matching case in the other,
    // or its data is lost on the way to or from a file. The exception is the world bound, whose
    // type is worked out from the background. Types without a case leave the layout item's
    // defaults.
    switch (ItemType::FromHandle(item.handle))
    {
    case ItemType::Rope:
        out.ropeEndPos = RecordOf<Rope>(item).endOffset;
        break;
    case ItemType::ZipLine:
        out.ropeEndPos = RecordOf<ZipLine>(item).endOffset;
        break;
    case ItemType::Slingshot:
        out.ropeEndPos = RecordOf<Slingshot>(item).pouch;
        break;
    case ItemType::Book:
        out.itemData = RecordOf<Book>(item).variant;
        break;
    case ItemType::Billboard:
        // The picture and its flag are the first two bytes of the record's word.
        out.itemData = RecordOf<Billboard>(item).kind | RecordOf<Billboard>(item).flag << 8;
        break;
    case ItemType::RadioController:
        out.itemData = static_cast<int32_t>(RecordOf<RadioController>(item).linkedItem);
        break;
    case ItemType::TrapdoorLever:
        out.itemData = static_cast<int32_t>(RecordOf<TrapdoorLever>(item).trapdoor);
        break;
    case ItemType::Trapdoor:
        out.itemData = static_cast<int32_t>(RecordOf<Trapdoor>(item).lever);
        break;
    case ItemType::Helicopter:
        out.itemData = static_cast<int32_t>(RecordOf<Helicopter>(item).controller);
        break;
    case ItemType::Truck:
        out.itemData = static_cast<int32_t>(RecordOf<Truck>(item).controller);
        break;
    default:
        break;
    }
}

void WriteItemData(GameItem& item, const LevelLayoutItem& in, int backgroundIndex)
{
    const auto linked = static_cast<Handle>(in.itemData);
    switch (ItemType::FromHandle(item.handle))
    {
    case ItemType::Rope:
        RecordOf<Rope>(item).endOffset = in.ropeEndPos;
        break;
    case ItemType::ZipLine:
        RecordOf<ZipLine>(item).endOffset = in.ropeEndPos;
        break;
    case ItemType::Slingshot:
        RecordOf<Slingshot>(item).pouch = in.ropeEndPos;
        break;
    case ItemType::Book:
        RecordOf<Book>(item).variant = in.itemData;
        break;
    case ItemType::Billboard:
        // Undoes the packing of ReadItemData: 259 is 0x103, so kind becomes 3 and flag 1. Bits
        // above the low 16 are ignored.
        RecordOf<Billboard>(item).kind = static_cast<uint8_t>(in.itemData & 0xFF);
        RecordOf<Billboard>(item).flag = static_cast<uint8_t>((in.itemData >> 8) & 0xFF);
        break;
    case ItemType::RadioController:
        RecordOf<RadioController>(item).linkedItem = linked;
        break;
    case ItemType::TrapdoorLever:
        RecordOf<TrapdoorLever>(item).trapdoor = linked;
        break;
    case ItemType::Trapdoor:
        RecordOf<Trapdoor>(item).lever = linked;
        break;
    case ItemType::Helicopter:
        RecordOf<Helicopter>(item).controller = linked;
        break;
    case ItemType::Truck:
        RecordOf<Truck>(item).controller = linked;
        break;
    case ItemType::WorldBound:
        // The bound's type is not stored with the item but follows from the layout's background,
        // so changing the background of a layout can change the room it builds.
        RecordOf<WorldBound>(item).type = WorldBoundUtils::GetTypeForBackgroundIndex(backgroundIndex);
        break;
    default:
        break;
    }
}

// Checks of a layout

bool IsValidAttachment(const LevelLayoutAttachment& attachment, int itemCount)
{
    if (attachment.state < AttachmentPoint::StateFree || attachment.state > AttachmentPoint::StateAttached)
    {
        return false;
    }
    // A free point may hold -1 for no partner; a taken one must name an existing item and a point
    // number in range. The upper bounds hold for free points too, so a leftover index past the
    // item list is refused.
    const int lowest = attachment.state == AttachmentPoint::StateFree ? -1 : 0;
    return attachment.objectIndex >= lowest && attachment.objectIndex < itemCount &&
           attachment.index >= lowest && attachment.index < PhysicsObject::MaxAttachments;
}

bool IsFinite(const Vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The handle of a linked item: none, or one whose type bits name an item type, since removing the
// item puts one of the linked type into the toolbox.
bool IsValidLink(const LevelLayoutItem& item)
{
    // Only these types have itemData checked as a handle; for the others any number passes. The
    // linked item itself is not looked for in the layout.
    switch (ItemType::FromHandle(item.handle))
    {
    case ItemType::RadioController:
    case ItemType::TrapdoorLever:
    case ItemType::Trapdoor:
    case ItemType::Helicopter:
    case ItemType::Truck:
        return item.itemData == 0 || IsItemType(ItemType::FromHandle(static_cast<Handle>(item.itemData)));
    default:
        return true;
    }
}

bool IsValidItem(const LevelLayoutItem& item, int itemCount)
{
    // The item's own type and the type bits of its handle are tested separately, since both are
    // used later: the templates, for one, are indexed by the handle's type. Non-finite numbers are
    // refused before they can reach the physics.
    if (!IsItemType(item.type) || !IsItemType(ItemType::FromHandle(item.handle)) ||
        item.attachmentCount < 0 || item.attachmentCount > PhysicsObject::MaxAttachments ||
        !IsFinite(item.center) || !std::isfinite(item.angle) || !IsFinite(item.ropeEndPos) ||
        !IsValidLink(item))
    {
        return false;
    }
    // Every point is checked, not only the counted ones: Apply copies as many as the item's template has.
    for (const LevelLayoutAttachment& attachment : item.attachments)
    {
        if (!IsValidAttachment(attachment, itemCount))
        {
            return false;
        }
    }
    return true;
}

// The points that Apply gives an item: as many as the template of its handle's type has.
int PointCountOf(const LevelLayoutItem& item)
{
    // Needs an item that passed IsValidItem, since the handle's type indexes the template table
    // unchecked. The count stored in the layout item is not used, because Apply goes by the
    // object's own count.
    return std::min(PhysicsObjectTemplates[ItemType::FromHandle(item.handle)].attachmentCount,
                    PhysicsObject::MaxAttachments);
}

// Every taken point must be another item's partner that names it back with the same state, so that no
// point is claimed twice and no tie is recorded on one side only: either would give a joint that is
// destroyed twice.
bool HasOneSidedTies(const LevelLayout& layout)
{
    for (int i = 0; i < layout.itemCount; ++i)
    {
        const LevelLayoutItem& item = layout.items[i];
        for (int j = 0; j < PointCountOf(item); ++j)
        {
            const LevelLayoutAttachment& point = item.attachments[j];
            if (point.state == AttachmentPoint::StateFree)
            {
                continue;
            }
            // A tie to the item itself is refused, and so is a partner point beyond those the
            // partner's template has, which Apply would not copy.
            if (point.objectIndex == i || point.index >= PointCountOf(layout.items[point.objectIndex]))
            {
                return true;
            }
            const LevelLayoutAttachment& partner = layout.items[point.objectIndex].attachments[point.index];
            // If item 0 point 1 names item 2 point 0, then item 2 point 0 must name item 0 point 1
            // in the same state. Since a point can name only one partner, this also rules out a
            // third item claiming it.
            if (partner.state != point.state || partner.objectIndex != i || partner.index != j)
            {
                return true;
            }
        }
    }
    return false;
}

// Two items in one handle slot would leave the first unreachable through its handle.
bool HasSharedHandleSlots(const LevelLayout& layout)
{
    // One flag for each of the 4096 slots. Only the slot bits are compared, so two handles of
    // different types still clash when their low 12 bits agree.
    bool used[HandleSlotMask + 1] = {};
    for (int i = 0; i < layout.itemCount; ++i)
    {
        const Handle slot = layout.items[i].handle & HandleSlotMask;
        if (used[slot])
        {
            return true;
        }
        used[slot] = true;
    }
    return false;
}

// Conversions of older formats

void ConvertItemsOfOlderVersions(LevelLayout& layout)
{
    for (int i = 0; i < layout.itemCount; ++i)
    {
        LevelLayoutItem& item = layout.items[i];
        if (item.type == RetiredRadioControllerType)
        {
            // The type is held twice, in the item and in the top bits of its handle, and both must
            // change together; Apply creates the item from the handle alone.
            item.type = ItemType::RadioController;
            item.handle = WithType(item.handle, ItemType::RadioController);
        }
        // A helicopter without a controller keeps the null handle.
        if (item.type == ItemType::Helicopter && item.itemData != 0)
        {
            // The controller's own handle gets new type bits above, so the link to it needs the
            // same ones or it would no longer match.
            item.itemData =
                static_cast<int32_t>(WithType(static_cast<Handle>(item.itemData), ItemType::RadioController));
        }
    }
}

// Files of that version paired goal items differently. A goal without items stays without any.
void ConvertGoalOfVersion4(Goal& goal)
{
    if (goal.type == GoalTypeItemPairs && goal.itemCount > 0)
    {
        // The first item is the partner of all the others. With items A, B, C the loop gives the
        // pairs (A, B) and (A, C), and the count drops from 3 to 2. Going upwards matters: items[k
        // + 1] is read before the next pass overwrites it.
        for (int k = 0; k + 1 < goal.itemCount; ++k)
        {
            goal.secondItems[k] = goal.items[k + 1];
            goal.items[k] = goal.items[0];
        }
        goal.itemCount -= 1;
    }
    else if (goal.type == Goal::TypeTouchItem && goal.itemCount > 0)
    {
        // Items A and B become the single pair (A, B); the emptied second entry gets the null
        // handle and the count goes from 2 to 1.
        goal.secondItems[0] = goal.items[1];
        goal.items[1] = 0;
        goal.itemCount -= 1;
    }
}

// Dictionary keys

lang::String NumberedKey(const char* prefix, int index)
{
    // The prefix "attachments" with index 2 gives "attachments_2". Writer and reader both build
    // their keys here, so a change to the pattern would make existing files unreadable.
    return lang::Format("{0}_{1}", prefix, index).format();
}

lang::String KeyX(const char* prefix)
{
    return lang::Format("{0}_x", prefix).format();
}

lang::String KeyY(const char* prefix)
{
    return lang::Format("{0}_y", prefix).format();
}

// Writing

Containers::DataDictionary* NewHandleArray(const Handle (&handles)[Goal::MaxItems])
{
    // The unique_ptr frees the dictionary if adding a value throws; release() then hands it to the
    // caller, who must take ownership.
    std::unique_ptr<Containers::DataDictionary> array(new Containers::DataDictionary());
    for (int k = 0; k < Goal::MaxItems; ++k)
    {
        array->AddValueInteger(lang::Format("{0}", k).format(), static_cast<int32_t>(handles[k]));
    }
    return array.release();
}

Containers::DataDictionary* NewItemDictionary(const LevelLayoutItem& item)
{
    std::unique_ptr<Containers::DataDictionary> dictionary(new Containers::DataDictionary());
    dictionary->AddValueInteger("type", item.type);
    // A handle with type 40 and slot 5 is 0xA0000005 and is stored as -1610612731; ReadHandle
    // turns it back into the same bits.
    dictionary->AddValueInteger("handle", static_cast<int32_t>(item.handle));
    dictionary->AddValueFloat(KeyX("center"), item.center.x);
    dictionary->AddValueFloat(KeyY("center"), item.center.y);
    dictionary->AddValueFloat("angle", item.angle);
    dictionary->AddValueInteger("flags", item.flags);
    dictionary->AddValueFloat(KeyX("ropeEndPos"), item.ropeEndPos.x);
    dictionary->AddValueFloat(KeyY("ropeEndPos"), item.ropeEndPos.y);
    dictionary->AddValueInteger("itemData", item.itemData);
    dictionary->AddValueInteger("attachmentCount", item.attachmentCount);
    for (int j = 0; j < item.attachmentCount && j < PhysicsObject::MaxAttachments; ++j)
    {
        std::unique_ptr<Containers::DataDictionary> attachment(new Containers::DataDictionary());
        attachment->AddValueInteger("state", item.attachments[j].state);
        attachment->AddValueInteger("objectIndex", item.attachments[j].objectIndex);
        attachment->AddValueInteger("index", item.attachments[j].index);
        dictionary->AddValueDictionary(NumberedKey("attachments", j), attachment.release());
    }
    return dictionary.release();
}

Containers::DataDictionary* NewGoalDictionary(const Goal& goal)
{
    std::unique_ptr<Containers::DataDictionary> dictionary(new Containers::DataDictionary());
    dictionary->AddValueInteger("type", goal.type);
    dictionary->AddValueInteger("itemCount", goal.itemCount);
    dictionary->AddValueArray("itemHandles", NewHandleArray(goal.items));
    dictionary->AddValueArray("itemHandles2", NewHandleArray(goal.secondItems));
    dictionary->AddValueInteger("timeLimit", goal.timeLimit);
    dictionary->AddValueFloat("height", goal.height);
    dictionary->AddValueFloat("width", goal.width);
    dictionary->AddValueFloat("angle", goal.angle);
    dictionary->AddValueBool("negated", goal.negated != 0);
    return dictionary.release();
}

// Reading. Keys that a file may lack leave their field as it is; the others are required.

void ReadInteger(const Containers::DataDictionary& dictionary, const char* key, int32_t& value)
{
    // A missing key keeps the value the record already has, so a file without it loads with the
    // default.
    if (dictionary.ContainsKey(key))
    {
        value = dictionary.GetValueInteger(key);
    }
}

void ReadHandle(const Containers::DataDictionary& dictionary, const char* key, Handle& value)
{
    if (dictionary.ContainsKey(key))
    {
        value = static_cast<Handle>(dictionary.GetValueInteger(key));
    }
}

void ReadFlag(const Containers::DataDictionary& dictionary, const char* key, uint8_t& value)
{
    if (dictionary.ContainsKey(key))
    {
        value = dictionary.GetValueBool(key) ? 1 : 0;
    }
}

void ReadText(const Containers::DataDictionary& dictionary, const char* key, char* field, int capacity)
{
    if (dictionary.ContainsKey(key))
    {
        TextFieldUtils::Copy(field, capacity, dictionary.GetValueString(key).c_str());
    }
}

bool ReadRequiredFloat(const Containers::DataDictionary& dictionary, const lang::String& key, float& value)
{
    if (!dictionary.ContainsKey(key))
    {
        return false;
    }
    value = dictionary.GetValueFloat(key);
    return true;
}

bool ReadRequiredVector(const Containers::DataDictionary& dictionary, const char* prefix, Vec2& value)
{
    return ReadRequiredFloat(dictionary, KeyX(prefix), value.x) &&
           ReadRequiredFloat(dictionary, KeyY(prefix), value.y);
}

bool ReadItem(const Containers::DataDictionary& dictionary, LevelLayoutItem& item)
{
    ReadInteger(dictionary, "type", item.type);
    ReadHandle(dictionary, "handle", item.handle);
    ReadInteger(dictionary, "flags", item.flags);
    ReadInteger(dictionary, "itemData", item.itemData);
    ReadInteger(dictionary, "attachmentCount", item.attachmentCount);
    // The count is checked before the loop below uses it to index attachments. The values of the
    // points themselves are left to IsValid, which runs once the whole layout is read.
    if (!ReadRequiredVector(dictionary, "center", item.center) ||
        !ReadRequiredFloat(dictionary, "angle", item.angle) ||
        !ReadRequiredVector(dictionary, "ropeEndPos", item.ropeEndPos) || item.attachmentCount < 0 ||
        item.attachmentCount > PhysicsObject::MaxAttachments)
    {
        return false;
    }
    for (int j = 0; j < item.attachmentCount; ++j)
    {
        const Containers::DataDictionary* const attachment =
            dictionary.GetValueDictionary(NumberedKey("attachments", j));
        if (!attachment)
        {
            return false;
        }
        ReadInteger(*attachment, "state", item.attachments[j].state);
        ReadInteger(*attachment, "objectIndex", item.attachments[j].objectIndex);
        ReadInteger(*attachment, "index", item.attachments[j].index);
    }
    return true;
}

// Lists longer than the goal's are cut.
bool ReadHandleArray(const Containers::DataDictionary& goal, const char* key,
                     Handle (&handles)[Goal::MaxItems])
{
    const Containers::DataDictionary* const array = goal.GetValueArray(key);
    if (!array)
    {
        return false;
    }
    for (int k = 0; k < array->Size() && k < Goal::MaxItems; ++k)
    {
        handles[k] = static_cast<Handle>(array->GetValueInteger(k));
    }
    return true;
}

bool ReadGoal(const Containers::DataDictionary& dictionary, Goal& goal)
{
    ReadInteger(dictionary, "type", goal.type);
    // Not range-checked here; IsValid does that before the layout is applied.
    ReadInteger(dictionary, "itemCount", goal.itemCount);
    if (!ReadHandleArray(dictionary, "itemHandles", goal.items) ||
        !ReadHandleArray(dictionary, "itemHandles2", goal.secondItems))
    {
        return false;
    }
    ReadInteger(dictionary, "timeLimit", goal.timeLimit);
    if (!ReadRequiredFloat(dictionary, "height", goal.height) ||
        !ReadRequiredFloat(dictionary, "width", goal.width) ||
        !ReadRequiredFloat(dictionary, "angle", goal.angle))
    {
        return false;
    }
    ReadFlag(dictionary, "negated", goal.negated);
    return true;
}

bool ReadLayout(const Containers::DataDictionary& dictionary, LevelLayout& layout)
{
    if (dictionary.ContainsKey("itemCount"))
    {
        // A count out of range refuses the file before anything is read into the layout. The same
        // key is read again further down, where the loop then needs no check of its own. Without
        // the key the layout keeps the count it has.
        const int itemCount = dictionary.GetValueInteger("itemCount");
        if (itemCount < 0 || itemCount > LevelLayout::MaxItems)
        {
            return false;
        }
    }
    ReadInteger(dictionary, "version", layout.version);
    ReadText(dictionary, "title", layout.title, LevelLayout::TitleBytes);
    ReadText(dictionary, "description", layout.description, LevelLayout::DescriptionBytes);
    ReadText(dictionary, "authorName", layout.authorName, LevelLayout::AuthorNameBytes);
    ReadText(dictionary, "serverPath", layout.serverPath, LevelLayout::ServerPathBytes);
    ReadInteger(dictionary, "backgroundIndex", layout.backgroundIndex);
    ReadInteger(dictionary, "toolboxSlotCount", layout.toolboxSlotCount);
    if (layout.toolboxSlotCount < 0 || layout.toolboxSlotCount > LevelLayout::MaxToolboxSlots)
    {
        return false;
    }
    for (int i = 0; i < layout.toolboxSlotCount; ++i)
    {
        const Containers::DataDictionary* const slot =
            dictionary.GetValueDictionary(NumberedKey("toolboxSlots", i));
        if (!slot)
        {
            return false;
        }
        ReadInteger(*slot, "type", layout.toolboxSlots[i].type);
        ReadInteger(*slot, "amount", layout.toolboxSlots[i].amount);
    }
    ReadInteger(dictionary, "itemCount", layout.itemCount);
    for (int i = 0; i < layout.itemCount; ++i)
    {
        const Containers::DataDictionary* const item =
            dictionary.GetValueDictionary(NumberedKey("itemInfos", i));
        if (!item || !ReadItem(*item, layout.items[i]))
        {
            // On failure the layout is left half filled, so it must not be used after a false
            // result.
            return false;
        }
    }
    const Containers::DataDictionary* const goal = dictionary.GetValueDictionary("goal");
    if (!goal || !ReadGoal(*goal, layout.goal))
    {
        return false;
    }
    ReadInteger(dictionary, "rewardId", layout.rewardId);
    ReadFlag(dictionary, "tested", layout.tested);
    ReadFlag(dictionary, "sharedPublicly", layout.sharedPublicly);
    return true;
}

// The descriptive fields, which layouts and the level info share field by field.
template <typename To, typename From> void CopyDescription(To& to, const From& from)
{
    // Shared by Get and Apply in opposite directions. Version, items and toolbox are not part of
    // it. The sizeof arguments give the target's capacity only while the text fields are arrays;
    // with a pointer they would give the pointer's size.
    to.levelIndex = from.levelIndex;
    TextFieldUtils::Copy(to.title, sizeof to.title, from.title);
    TextFieldUtils::Copy(to.description, sizeof to.description, from.description);
    TextFieldUtils::Copy(to.authorName, sizeof to.authorName, from.authorName);
    TextFieldUtils::Copy(to.serverPath, sizeof to.serverPath, from.serverPath);
    to.backgroundIndex = from.backgroundIndex;
    to.goal = from.goal;
    to.rewardId = from.rewardId;
    to.tested = from.tested;
    to.sharedPublicly = from.sharedPublicly;
}

// What LoadPlist and ReadPlist refuse, once the file's dictionary is read.
bool ReadLevelDictionary(const Containers::DataDictionary* dictionary, LevelLayout& layout, int levelIndex)
{
    // The null test comes first, since the other conditions need the dictionary, and the version
    // can be judged only after ReadLayout has filled it in. Versions above CurrentVersion are
    // refused.
    if (!dictionary || !ReadLayout(*dictionary, layout) || layout.version > LevelLayout::CurrentVersion ||
        layout.version < 0)
    {
        return false;
    }
    if (layout.version < FirstVersionWithoutConversion)
    {
        // Conversion comes before IsValid, so the checks see the converted types and handles.
        ConvertItemsOfOlderVersions(layout);
    }
    layout.levelIndex = levelIndex;
    return LevelLayoutUtils::IsValid(layout);
}

} // namespace

// Layouts and the game state

void LevelLayoutUtils::Get(LevelLayout& layout, const GameState& state)
{
    const WorldState& world = state.world;
    layout.version = LevelLayout::CurrentVersion;
    CopyDescription(layout, state.levelInfo);
    int count = world.physicsObjects.count;
    count = count < 0 ? 0 : count > LevelLayout::MaxItems ? LevelLayout::MaxItems : count;
    layout.itemCount = count;
    for (int i = 0; i < count; ++i)
    {
        const PhysicsObject& object = world.physicsObjects.objects[i];
        LevelLayoutItem& item = layout.items[i];
        // Starts each item from its defaults, so nothing remains from an earlier use of the
        // layout, such as old ties in points that this object does not have.
        item = LevelLayoutItem();
        item.type = object.type;
        item.handle = object.handle;
        item.center = object.position;
        item.angle = object.angle;
        item.attachmentCount = object.attachmentCount;
        for (int j = 0; j < object.attachmentCount && j < PhysicsObject::MaxAttachments; ++j)
        {
            // Partner numbers are positions in the physics object list. They carry over unchanged
            // because object i becomes item i.
            item.attachments[j].state = object.attachments[j].state;
            item.attachments[j].objectIndex = object.attachments[j].partnerObject;
            item.attachments[j].index = object.attachments[j].partnerPoint;
        }
        // A flipped object is one with a negative horizontal mirror factor; a fixed and flipped
        // object gets both flags. No other object flag is kept.
        item.flags = ((object.flags & PhysicsObject::FlagFixed) != 0 ? LevelLayoutItem::FlagFixed : 0) |
                     (object.mirrorX < 0.0f ? LevelLayoutItem::FlagFlipped : 0);
        const auto* const record = static_cast<const GameItem*>(world.handleManager.Get(object.handle));
        if (record != nullptr)
        {
            ReadItemData(item, *record);
        }
    }
    // Ties to objects that did not fit would name items the layout does not have.
    for (int dropped = count; dropped < world.physicsObjects.count; ++dropped)
    {
        // With two objects too many, the indexes count and count + 1 are cleared in turn. Left in,
        // such an index would lie past the item list and make IsValid refuse the layout.
        CleanAttachments(layout, dropped);
    }
    const Toolbox& toolbox = world.toolbox;
    const int slots = toolbox.slotCount < 0                              ? 0
                      : toolbox.slotCount > LevelLayout::MaxToolboxSlots ? LevelLayout::MaxToolboxSlots
                                                                         : toolbox.slotCount;
    layout.toolboxSlotCount = slots;
    for (int i = 0; i < slots; ++i)
    {
        layout.toolboxSlots[i].type = toolbox.slots[i].type;
        layout.toolboxSlots[i].amount = toolbox.slots[i].count;
    }
}

bool LevelLayoutUtils::Apply(GameState& state, const LevelLayout& layout)
{
    // Checked before anything is written, so a layout refused here leaves the state as it was. The
    // rest of the method uses the layout's counts without further checks.
    if (!IsValid(layout))
    {
        return false;
    }
    CopyDescription(state.levelInfo, layout);
    // The container times belong to the former run and must not count for this one.
    state.goalState = GoalState();
    if (layout.version == VersionWithOldGoalPairs)
    {
        // Converts only the level info's goal. Get writes the current version with the converted
        // goal, so a level saved from the state is not converted a second time.
        ConvertGoalOfVersion4(state.levelInfo.goal);
    }
    WorldState& world = state.world;
    for (int i = 0; i < layout.itemCount; ++i)
    {
        const LevelLayoutItem& in = layout.items[i];
        // Goal items and links refer to handles, so the item must get the handle from the layout
        // and not a new one.
        GameItem* const item = WorldStateUtils::AddItemWithHandle(world, in.handle, in.center, in.angle);
        if (item == nullptr)
        {
            return false;
        }
        PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
        if ((in.flags & LevelLayoutItem::FlagFixed) != 0)
        {
            object.flags |= PhysicsObject::FlagFixed;
        }
        if ((in.flags & LevelLayoutItem::FlagFlipped) != 0)
        {
            object.mirrorX = -1.0f;
        }
        WriteItemData(*item, in, layout.backgroundIndex);
        // The loop uses the object's own point count, not the layout's, which is why validation
        // covers points beyond item.attachmentCount. The partner positions are right only when
        // layout item i becomes physics object i, so Apply needs a world without other objects;
        // CreateNew gives it one.
        for (int j = 0; j < object.attachmentCount && j < PhysicsObject::MaxAttachments; ++j)
        {
            object.attachments[j].state = in.attachments[j].state;
            object.attachments[j].partnerObject = in.attachments[j].objectIndex;
            object.attachments[j].partnerPoint = in.attachments[j].index;
        }
    }
    Toolbox& toolbox = world.toolbox;
    toolbox.slotCount = layout.toolboxSlotCount;
    for (int i = 0; i < layout.toolboxSlotCount; ++i)
    {
        toolbox.slots[i] = ToolboxSlot(static_cast<ItemType::Enum>(layout.toolboxSlots[i].type),
                                       toolbox.getPaddingAroundItems(), layout.toolboxSlots[i].amount);
    }
    toolbox.setEjectLength(0.0f);
    return true;
}

bool LevelLayoutUtils::IsValid(const LevelLayout& layout)
{
    if (layout.itemCount < 0 || layout.itemCount > LevelLayout::MaxItems || layout.toolboxSlotCount < 0 ||
        layout.toolboxSlotCount > LevelLayout::MaxToolboxSlots || layout.goal.itemCount < 0 ||
        layout.goal.itemCount > Goal::MaxItems)
    {
        return false;
    }
    if (!std::isfinite(layout.goal.height) || !std::isfinite(layout.goal.width) ||
        !std::isfinite(layout.goal.angle))
    {
        return false;
    }
    for (int i = 0; i < layout.toolboxSlotCount; ++i)
    {
        if (!IsItemType(layout.toolboxSlots[i].type))
        {
            return false;
        }
    }
    for (int i = 0; i < layout.itemCount; ++i)
    {
        if (!IsValidItem(layout.items[i], layout.itemCount))
        {
            return false;
        }
    }
    // Must stay last: the tie check follows partner indexes and looks up templates, which only
    // validated items allow.
    return !HasSharedHandleSlots(layout) && !HasOneSidedTies(layout);
}

// Editing layouts

Handle LevelLayoutUtils::GetRelatedItem(const LevelLayout& layout, Handle handle)
{
    for (int i = 0; i < layout.itemCount && i < LevelLayout::MaxItems; ++i)
    {
        const LevelLayoutItem& item = layout.items[i];
        if (item.handle == handle)
        {
            const int type = item.type;
            // Relies on the order of the enum: types from Truck to Helicopter, ends included, are
            // taken to hold a handle in itemData. A type inserted between them would be treated
            // the same. A result of zero means no link as well as no such item.
            return type >= ItemType::Truck && type <= ItemType::Helicopter
                       ? static_cast<Handle>(item.itemData)
                       : 0;
        }
    }
    return 0;
}

void LevelLayoutUtils::StripItemsOfType(LevelLayout& out, const LevelLayout& in, ItemType::Enum type)
{
    // The full copy brings over the rest of the layout; the loop then closes the gaps in the
    // items. With items of types A, B, A and type A removed, B moves to position 0 and the count
    // becomes 1. Entries past the count keep old data.
    out = in;
    int kept = 0;
    for (int i = 0; i < in.itemCount && i < LevelLayout::MaxItems; ++i)
    {
        if (in.items[i].type != type)
        {
            out.items[kept++] = in.items[i];
        }
    }
    out.itemCount = kept;
}

LevelLayoutItem* LevelLayoutUtils::StripItemHandle(LevelLayout& out, const LevelLayout& in, Handle drop,
                                                   Handle find)
{
    out = in;
    int kept = 0;
    LevelLayoutItem* found = nullptr;
    for (int i = 0; i < in.itemCount && i < LevelLayout::MaxItems; ++i)
    {
        // Dropping is tested first, so when drop and find are equal the result is null.
        if (in.items[i].handle == drop)
        {
            continue;
        }
        out.items[kept] = in.items[i];
        if (found == nullptr && in.items[i].handle == find)
        {
            // Points into out at the item's new position, so it is valid only as long as out
            // exists and its items are not moved again.
            found = &out.items[kept];
        }
        ++kept;
    }
    out.itemCount = kept;
    return found;
}

void LevelLayoutUtils::CleanAttachments(LevelLayout& layout, int objectIndex)
{
    for (int i = 0; i < layout.itemCount && i < LevelLayout::MaxItems; ++i)
    {
        LevelLayoutItem& item = layout.items[i];
        for (int j = 0; j < item.attachmentCount && j < PhysicsObject::MaxAttachments; ++j)
        {
            // Tests the index alone, whatever the state, and resets the whole point to its
            // defaults. Only ties towards objectIndex are cleared, not the points of that item
            // itself.
            if (item.attachments[j].objectIndex == objectIndex)
            {
                item.attachments[j] = LevelLayoutAttachment();
            }
        }
    }
}

// Level and solution files

Containers::DataDictionary* LevelLayoutUtils::GetDictionary(const LevelLayout& layout)
{
    // The caller owns the result, as SavePlist does with its unique_ptr. The level index is not
    // written; the caller supplies it on loading.
    std::unique_ptr<Containers::DataDictionary> dictionary(new Containers::DataDictionary());
    dictionary->AddValueInteger("version", LevelLayout::CurrentVersion);
    dictionary->AddValueString("title", layout.title);
    dictionary->AddValueString("description", layout.description);
    dictionary->AddValueString("authorName", layout.authorName);
    dictionary->AddValueString("serverPath", layout.serverPath);
    dictionary->AddValueInteger("backgroundIndex", layout.backgroundIndex);
    dictionary->AddValueInteger("toolboxSlotCount", layout.toolboxSlotCount);
    for (int i = 0; i < layout.toolboxSlotCount && i < LevelLayout::MaxToolboxSlots; ++i)
    {
        std::unique_ptr<Containers::DataDictionary> slot(new Containers::DataDictionary());
        slot->AddValueInteger("type", layout.toolboxSlots[i].type);
        slot->AddValueInteger("amount", layout.toolboxSlots[i].amount);
        dictionary->AddValueDictionary(NumberedKey("toolboxSlots", i), slot.release());
    }
    dictionary->AddValueInteger("itemCount", layout.itemCount);
    for (int i = 0; i < layout.itemCount && i < LevelLayout::MaxItems; ++i)
    {
        // The numbers in the keys are item positions, which attachments use to name their
        // partners, so the order must be kept.
        dictionary->AddValueDictionary(NumberedKey("itemInfos", i), NewItemDictionary(layout.items[i]));
    }
    dictionary->AddValueDictionary("goal", NewGoalDictionary(layout.goal));
    dictionary->AddValueInteger("rewardId", layout.rewardId);
    dictionary->AddValueBool("tested", layout.tested != 0);
    dictionary->AddValueBool("sharedPublicly", layout.sharedPublicly != 0);
    return dictionary.release();
}

bool LevelLayoutUtils::SavePlist(const lang::String& path, const LevelLayout& layout)
{
    const std::unique_ptr<Containers::DataDictionary> dictionary(GetDictionary(layout));
    return SerializationUtils::SaveDictionary(*dictionary, path);
}

bool LevelLayoutUtils::LoadPlist(const lang::String& path, LevelLayout& layout, int levelIndex,
                                 bool fromAssets)
{
    const std::unique_ptr<Containers::DataDictionary> dictionary(
        SerializationUtils::LoadDictionary(path, fromAssets, SerializationUtils::MaxLevelFileBytes));
    return ReadLevelDictionary(dictionary.get(), layout, levelIndex);
}

bool LevelLayoutUtils::ReadPlist(const lang::Array<unsigned char>& fileBytes, LevelLayout& layout,
                                 int levelIndex)
{
    const std::unique_ptr<Containers::DataDictionary> dictionary(
        SerializationUtils::ParseDictionary(fileBytes, SerializationUtils::MaxLevelFileBytes));
    return ReadLevelDictionary(dictionary.get(), layout, levelIndex);
}

bool LevelLayoutUtils::LoadLevel(GameState* state, const lang::String& pathName, int levelIndex,
                                 bool fromAssets)
{
    if (state == nullptr || pathName.length() == 0)
    {
        return false;
    }
    LevelLayout level;
    // The state changes only after both files have been tried, so a level file that is refused
    // leaves the current level in place. The path "level" is looked for as "level.plist".
    if (!LoadPlist(lang::Format("{0}{1}", pathName, ".plist").format(), level, levelIndex, fromAssets))
    {
        return false;
    }
    LevelLayout solution;
    // A missing or refused solution is not an error; the level then starts from its own file
    // alone.
    if (LoadPlist(lang::Format("{0}{1}", pathName, "_solution.plist").format(), solution, levelIndex,
                  fromAssets))
    {
        // A saved solution starts the level with the player's items but keeps the level's own look.
        solution.backgroundIndex = level.backgroundIndex;
        TextFieldUtils::Copy(solution.authorName, LevelLayout::AuthorNameBytes, level.authorName);
        TextFieldUtils::Copy(solution.title, LevelLayout::TitleBytes, level.title);
        // Everything but the fields above now comes from the solution, its goal and toolbox
        // included, as does its version, by which Apply decides whether to convert the goal.
        level = solution;
    }
    LevelInfo& info = state->levelInfo;
    info.backgroundIndex = level.backgroundIndex;
    TextFieldUtils::Copy(info.authorName, LevelInfo::AuthorNameBytes, level.authorName);
    TextFieldUtils::Copy(info.title, LevelInfo::TitleBytes, level.title);
    // The set-up world queues nothing, so the queue need not outlive the call.
    ActionQueue queue;
    // Uses the default set-up mode. CreateNew validates again through Apply, which also fills in
    // the remaining level info.
    return GameStateUtils::CreateNew(*state, queue, level);
}

} // namespace zq
