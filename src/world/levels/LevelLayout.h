#pragma once

#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"
#include "world/levels/Goal.h"
#include "world/physics/PhysicsObject.h"

#include <cstdint>

namespace zq
{

// One toolbox slot of a layout.
struct LevelLayoutToolboxSlot
{
    int32_t type;
    int32_t amount;
};

// One attachment point of a layout item, naming its partner by physics-object index.
struct LevelLayoutAttachment
{
    int32_t state;
    // -1 none.
    int32_t objectIndex;
    // The partner's attachment point, -1 none.
    int32_t index;

    // Free.
    LevelLayoutAttachment();
    LevelLayoutAttachment(int32_t state, int32_t objectIndex, int32_t index);
};

// One item of a layout; its position in the layout is its physics-object index.
struct LevelLayoutItem
{
    static constexpr int32_t FlagFixed = 1 << 0;
    static constexpr int32_t FlagFlipped = 1 << 1;

    int32_t type;
    Handle handle;
    Vec2 center;
    float angle;
    int32_t flags;
    // A rope's or zip line's end offset, or a slingshot's pouch.
    Vec2 ropeEndPos;
    // A book's variant, a billboard's picture, or the handle of a linked item.
    int32_t itemData;
    int32_t attachmentCount;
    LevelLayoutAttachment attachments[PhysicsObject::MaxAttachments];

    LevelLayoutItem();
};

// The serialisable description of a level: the unit of level and solution files, uploads and the
// controller's snapshots. Plain data of fixed size, copied whole.
struct LevelLayout
{
    static constexpr int32_t CurrentVersion = 7;
    static constexpr int MaxToolboxSlots = 64;
    static constexpr int MaxItems = 126;
    static constexpr int TitleBytes = 64;
    static constexpr int DescriptionBytes = 256;
    static constexpr int AuthorNameBytes = 64;
    static constexpr int ServerPathBytes = 128;

    int32_t version;
    char title[TitleBytes];
    char description[DescriptionBytes];
    char authorName[AuthorNameBytes];
    char serverPath[ServerPathBytes];
    int32_t backgroundIndex;
    int32_t toolboxSlotCount;
    LevelLayoutToolboxSlot toolboxSlots[MaxToolboxSlots];
    int32_t itemCount;
    LevelLayoutItem items[MaxItems];
    Goal goal;
    int32_t rewardId;
    uint8_t tested;
    uint8_t sharedPublicly;
    // Never stored in files.
    int32_t levelIndex;

    // An empty level with the default title of a new level, in the installed level texts.
    LevelLayout();
};

} // namespace zq
