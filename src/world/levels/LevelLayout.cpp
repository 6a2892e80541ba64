/*
 * Gives layouts and their parts a defined empty state, so that a new layout can be filled in or
 * copied whole. The items and their attachments are set by their own constructors, the remaining
 * arrays by clearing their bytes.
 */
#include "world/levels/LevelLayout.h"

#include "world/levels/LevelInfo.h"

#include <cstring>

namespace zq
{

LevelLayoutAttachment::LevelLayoutAttachment() : state(AttachmentPoint::StateFree), objectIndex(-1), index(-1)
{
}

LevelLayoutAttachment::LevelLayoutAttachment(int32_t state, int32_t objectIndex, int32_t index)
    : state(state), objectIndex(objectIndex), index(index)
{
}

// The attachments are not listed because each one's default constructor already makes it free.
LevelLayoutItem::LevelLayoutItem()
    : type(0), handle(0), center{0.0f, 0.0f}, angle(0.0f), flags(0), ropeEndPos{0.0f, 0.0f}, itemData(0),
      attachmentCount(0)
{
}

LevelLayout::LevelLayout()
    : version(CurrentVersion), backgroundIndex(0), toolboxSlotCount(0), itemCount(0), goal(), rewardId(0),
      tested(0), sharedPublicly(0), levelIndex(-1)
{
    std::memset(title, 0, sizeof title);
    std::memset(description, 0, sizeof description);
    std::memset(authorName, 0, sizeof authorName);
    std::memset(serverPath, 0, sizeof serverPath);
    std::memset(toolboxSlots, 0, sizeof toolboxSlots);
    // Has to follow the clearing of title. LevelInfo cuts the text to its own TitleBytes, which
    // equals the one here.
    LevelInfo::CopyDefaultTitle(title);
}

} // namespace zq
